#pragma once

#include "PackWriter.h"

#include <json/json.h>

#include <string>

// Turns the readable rule-pack source (JSON) into "pack.bin" for format
// versions 2 to 5. Every count and bound is checked; the first problem found
// is reported in error() and nothing is produced.
class RulePackCompiler {
public:
    bool compile(const Json::Value& source, int version);
    const std::vector<uint8_t>& bytes() const { return m_Out.bytes(); }
    const std::string& error() const { return m_Error; }

private:
    bool fail(const std::string& what);
    bool number(const Json::Value& v, const char* what, int64_t& out);
    bool numbers(const Json::Value& array, size_t count, const char* what);
    bool money(const Json::Value& v, const char* what, int64_t& out);
    bool moneyList(const Json::Value& array, size_t count, const char* what);
    bool header(const Json::Value& h);
    bool cardImages(const Json::Value& images);
    bool board(const Json::Value& b);
    bool rules(const Json::Value& r);
    bool square(const Json::Value& s, int rentCount);
    bool decks(const Json::Value& r);
    bool card(const Json::Value& c);

    PackWriter m_Out;
    int m_iVersion = 5;
    std::string m_Error;
};
