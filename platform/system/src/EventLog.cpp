/*
 * Sends each entry to the installed EventSink or, while none is installed, to one shared syslog
 * sink made on first use. The installed pointer is only stored and swapped; nothing here deletes a
 * sink.
 */
#include "system/EventLog.h"

#include <syslog.h>

#include <atomic>
#include <mutex>

namespace sys {

EventSink::~EventSink() = default;

namespace {

class SyslogSink final : public EventSink {
public:
    void write(const std::string& source, EventType type, const std::string& text) override {
        int priority = type == EventType::Error ? LOG_ERR : type == EventType::Warning ? LOG_WARNING : LOG_INFO;
        std::lock_guard lock(mutex_);
        // openlog keeps the pointer, so the ident lives here until the next change.
        if (!opened_ || source != ident_) {
            ident_ = source;
            ::openlog(ident_.empty() ? nullptr : ident_.c_str(), LOG_PID, LOG_USER);
            opened_ = true;
        }
        ::syslog(LOG_USER | priority, "%s", text.c_str());
    }

private:
    std::mutex mutex_;
    std::string ident_;
    bool opened_ = false;
};

SyslogSink& systemLog() {
    static SyslogSink sink;
    return sink;
}

std::atomic<EventSink*> installed{nullptr};

}  // namespace

EventSink* SetEventSink(EventSink* sink) {
    return installed.exchange(sink);
}

void ReportEvent(const std::string& source, EventType type, const std::string& text) {
    // Loaded once, so a sink swapped in meanwhile cannot change which sink gets this entry.
    EventSink* sink = installed.load();
    (sink ? *sink : systemLog()).write(source, type, text);
}

}  // namespace sys
