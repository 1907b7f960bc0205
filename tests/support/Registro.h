#pragma once
// What reaches the system log while it lives, for the tests to read; link
// qzsystem.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "system/EventLog.h"

struct Registro : sys::EventSink {
    Registro() { anterior = sys::SetEventSink(this); }
    ~Registro() override { sys::SetEventSink(anterior); }
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;
    void write(const std::string&, sys::EventType, const std::string& text) override { lineas.push_back(text); }

    // Whether one line holds every part.
    bool Tiene(std::initializer_list<std::string_view> partes) const {
        for (const std::string& l : lineas) {
            bool todas = true;
            for (std::string_view p : partes) todas = todas && l.find(p) != std::string::npos;
            if (todas) return true;
        }
        return false;
    }

    std::vector<std::string> lineas;
    sys::EventSink* anterior = nullptr;
};
