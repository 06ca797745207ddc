/*
 * Implements language selection and easing. setLanguage turns null codes into "" and looks up the
 * first allowed rule in languageFlag's ordered table. It stores that rule's flag with the first
 * two characters of both codes, or English and "en" when no rule applies. interpolateF scales
 * easeIn or easeOut by the distance to cover; both run from 0 to s as x goes from 0 to s. The
 * overshoot types chain two such curves.
 */
#include "engine/txutility/TXUtil.h"

#include <cstring>
#include <strings.h>

namespace tarnex {

namespace {

bool equalsIgnoringCase(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// The flag of the first rule that matches and is allowed by the mask, or 0.
int languageFlag(const char* language, const char* locale, unsigned mask)
{
    struct Rule {
        int flag;
        bool (*matches)(const char* language, const char* locale);
    };
    // The flags equal the Language values. Order matters: "es" with locale "es_ES" reaches flag 16
    // before the case-insensitive "es" prefix rule (4096) catches every other Spanish code. en_GB
    // checks only the locale and comes last, so language "fr" with locale "en_GB" gives French
    // when French is allowed.
    static const Rule rules[] = {
        {8, [](const char* l, const char*) { return std::strcmp(l, "de") == 0; }},
        {16,
            [](const char* l, const char* c) {
                return std::strcmp(l, "es") == 0 && equalsIgnoringCase(c, "es_ES");
            }},
        {4096, [](const char* l, const char*) { return strncasecmp(l, "es", 2) == 0; }},
        {4, [](const char* l, const char*) { return std::strcmp(l, "fr") == 0; }},
        {64, [](const char* l, const char*) { return std::strcmp(l, "ja") == 0; }},
        {32, [](const char* l, const char*) { return std::strcmp(l, "it") == 0; }},
        {128, [](const char* l, const char*) { return std::strcmp(l, "ko") == 0; }},
        {256,
            [](const char* l, const char* c) {
                return equalsIgnoringCase(l, "pt") && equalsIgnoringCase(c, "pt_BR");
            }},
        {512, [](const char* l, const char*) { return std::strcmp(l, "zh-Hans") == 0; }},
        {1024, [](const char* l, const char*) { return std::strcmp(l, "nl") == 0; }},
        {2048, [](const char* l, const char*) { return std::strcmp(l, "ru") == 0; }},
        {2, [](const char*, const char* c) { return std::strcmp(c, "en_GB") == 0; }},
    };
    for (const Rule& rule : rules) {
        // A rule that the mask does not allow is skipped, so "es" with "es_ES" and no 16 in the
        // mask can still give 4096.
        if ((mask & static_cast<unsigned>(rule.flag)) != 0 && rule.matches(language, locale))
            return rule.flag;
    }
    return 0;
}

void copyTwo(char* out, const char* text)
{
    out[0] = text[0];
    // Stops at a terminator, so a one-character code is not read past its end; "zh-Hans" is stored
    // as "zh" and "pt_BR" as "pt".
    out[1] = text[0] != '\0' ? text[1] : '\0';
    out[2] = '\0';
}

} // namespace

void TXUtil::setLanguage(const char* language, const char* locale, unsigned mask)
{
    const char* l = language != nullptr ? language : "";
    const char* c = locale != nullptr ? locale : "";
    const int flag = languageFlag(l, c, mask);
    if (flag == 0) {
        m_eLang = kLangEnglish;
        copyTwo(m_szLanguageString, "en");
        copyTwo(m_szLocaleString, "en");
        return;
    }
    m_eLang = flag;
    copyTwo(m_szLanguageString, l);
    copyTwo(m_szLocaleString, c);
}

namespace {
float easeIn(float x, float s)
{
    // Equals s - easeOut(s - x, s): slow start, fast end. Example s = 1, x = 0.5: 1 - 2.5 / 3,
    // about 0.167.
    return s - 5.0f * s * (s - x) / (4.0f * (s - x) + s);
}
float easeOut(float x, float s)
{
    // Rises fast then flattens, giving 0 at x = 0 and s at x = s; with s = 1, x = 0.5 it gives 2.5
    // / 3, about 0.833.
    return 5.0f * s * x / (4.0f * x + s);
}
} // namespace

float TXUtil::interpolateF(float from, float to, float t, float duration, InterpolationTp type)
{
    switch (type) {
    case kInterpolationEaseIn:
        return from + (to - from) * easeIn(t, duration) / duration;
    case kInterpolationEaseOut:
        return from + (to - from) * easeOut(t, duration) / duration;
    case kInterpolationOvershootEaseIn:
    case kInterpolationOvershootEaseOut: {
        const bool inFirst = type == kInterpolationOvershootEaseIn;
        // The first 3/5 of the duration move to a point one tenth past `to`, and the last 2/5 come
        // back. Example: 0 to 10 over duration 1 gives 11 at t = 0.6 and 10 at t = 1.
        const float c = 3.0f * duration / 5.0f;
        const float e = 2.0f * duration / 5.0f;
        const float overshoot = to + (to - from) / 10.0f;
        if (t < c)
            return from + (overshoot - from) * (inFirst ? easeIn(t, c) : easeOut(t, c)) / c;
        const float x = t - c;
        return overshoot + (to - overshoot) * (inFirst ? easeOut(x, e) : easeIn(x, e)) / e;
    }
    default:
        // Any type value not listed above lands here as linear.
        return from + (to - from) * t / duration;
    }
}

} // namespace tarnex
