/*
 * Checks that SetEventSink sends ReportEvent calls to the caller's sink and returns the sink it
 * replaces, so an earlier one can be put back. A null sink returns reports to the system log.
 */
#include "system/EventLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps each report in order, so the test can see what reached which sink.
struct Recorder : sys::EventSink {
    struct Entry {
        std::string source;
        sys::EventType type;
        std::string text;
    };
    std::vector<Entry> entries;
    void write(const std::string& source, sys::EventType type, const std::string& text) override {
        entries.push_back({source, type, text});
    }
};

}  // namespace

TEST(EventLog, SinkReplacesTheSystemLogAndCanBeRestored) {
    Recorder first, second;
    EXPECT_EQ(sys::SetEventSink(&first), nullptr);
    sys::ReportEvent("QZ8005LIB", sys::EventType::Error, "Lectura fallida");
    sys::ReportEvent("Ordoxa3", sys::EventType::Information, "");

    EXPECT_EQ(sys::SetEventSink(&second), &first);
    sys::ReportEvent("QZ8005LIB", sys::EventType::Warning, "second");

    // After this, reports go to the system log and reach neither recorder, which the counts below
    // confirm.
    EXPECT_EQ(sys::SetEventSink(nullptr), &second);
    sys::ReportEvent("qzsystem-test", sys::EventType::Information, "to the system log");

    ASSERT_EQ(first.entries.size(), 2u);
    EXPECT_EQ(first.entries[0].source, "QZ8005LIB");
    EXPECT_EQ(first.entries[0].type, sys::EventType::Error);
    EXPECT_EQ(first.entries[0].text, "Lectura fallida");
    EXPECT_EQ(first.entries[1].source, "Ordoxa3");
    EXPECT_EQ(first.entries[1].type, sys::EventType::Information);
    ASSERT_EQ(second.entries.size(), 1u);
    EXPECT_EQ(second.entries[0].type, sys::EventType::Warning);
    // Leaves the sink null, as the first call found it, so later tests start from the system log.
    EXPECT_EQ(sys::SetEventSink(nullptr), nullptr);
}
