#pragma once
// What reaches the system log while it lives, for the tests to read; link
// qzsystem.
#include <string>
#include <vector>

#include "system/EventLog.h"

struct Registro : sys::EventSink {
    Registro() { anterior = sys::SetEventSink(this); }
    ~Registro() override { sys::SetEventSink(anterior); }
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;
    void write(const std::string&, sys::EventType, const std::string& text) override { lineas.push_back(text); }

    std::vector<std::string> lineas;
    sys::EventSink* anterior = nullptr;
};
