#pragma once
#include <string>

namespace sys {

enum class EventType { Error, Warning, Information };

// Receiver of event-log entries.
struct EventSink {
    virtual ~EventSink();
    virtual void write(const std::string& source, EventType type, const std::string& text) = 0;
};

// Installs `sink` as the receiver of every later entry and returns the previous
// one; nullptr (returned while the system log is in use) restores the system log.
EventSink* SetEventSink(EventSink* sink);

// Records one entry. The system log receives it under the facility LOG_USER with
// `source` as its ident; Error, Warning and Information map to LOG_ERR,
// LOG_WARNING and LOG_INFO.
void ReportEvent(const std::string& source, EventType type, const std::string& text);

}  // namespace sys
