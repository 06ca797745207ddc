/*
 * Turns localisation ids into UTF-16 text and money amounts into short localised strings.
 * getString copies a string from the controller's localisation manager into a caller buffer,
 * clipping it and turning each '|' into a newline. moneyNumberText picks a number text and a
 * format-string id for an amount. convertCashToString joins the two through FormatText.
 */
#include "flow/Utils.h"

#include "core/stdc/Printf.h"
#include "files/localization/LocalizationManager.h"
#include "flow/GameController.h"
#include "flow/TextFormat.h"

#include <cstdlib>

uint8_t Utils::s_networkOverriding = 0;
uint8_t Utils::s_overrideCallIsValid = 0;

void Utils::startup() { }

void Utils::getString(uint32_t id, char16_t* out, int capacity)
{
    // After this check the buffer always holds a terminated string. It stays empty when there is
    // no manager or no string for the id.
    if (out == nullptr || capacity <= 0)
        return;
    out[0] = 0;
    Qorv::Localization::LocalizationManager* strings
        = GameController::GetInstance()->GetLocalizationManager();
    const char16_t* text = strings != nullptr ? strings->GetString(id) : nullptr;
    if (text == nullptr)
        return;
    // The copy stops at capacity minus one. With capacity 4, "ab|cd" becomes "ab\n".
    int i = 0;
    for (; i < capacity - 1 && text[i] != 0; ++i)
        out[i] = text[i] == u'|' ? u'\n' : text[i];
    out[i] = 0;
}

uint32_t Utils::moneyNumberText(int amount, bool thousandsStyle, bool withSign, char out[32])
{
    using Qorv::StdC::Snprintf;
    // The work is done in 64-bit, so llabs cannot overflow on INT_MIN. q and r keep the sign of
    // the amount on q only: -12345 gives q = -12 and r = 345.
    const long long a = amount;
    const long long m = std::llabs(a);
    const long long q = a / 1000;
    const long long r = std::llabs(a % 1000);
    const long long s = std::llabs(a % 1000000);
    uint32_t format;
    if (!thousandsStyle) {
        if (m <= 9999) {
            Snprintf(out, 32, "%lli", a);
            format = withSign ? kMoneyPlain : kMoneyPlainBare;
        } else {
            // Plain style above 9999 shows one decimal only when it is non-zero: 12345 gives
            // "12.3", while 10050 gives "10".
            if (r >= 100)
                Snprintf(out, 32, "%lli.%01lli", q, r / 100);
            else
                Snprintf(out, 32, "%lli", q);
            format = withSign ? kMoneyThousands : kMoneyThousandsBare;
        }
    } else if (m <= 999) {
        Snprintf(out, 32, "%01lli", q);
        format = withSign ? kMoneyPlain : kMoneyPlainBare;
    } else if (m <= 9999) {
        // The thousands are printed again with their three digits, so 2500 becomes "2500" and 2005
        // becomes "2005", paired with the grouped format.
        Snprintf(out, 32, "%lli%03lli", q, r);
        format = withSign ? kMoneyGrouped : kMoneyGroupedBare;
    } else if (m <= 999999) {
        // Two decimals in thousands: 12345 gives "12.34", and 12005 drops them to "12".
        if (r >= 10)
            Snprintf(out, 32, "%lli.%02lli", q, r / 10);
        else
            Snprintf(out, 32, "%lli", q);
        format = withSign ? kMoneyThousands : kMoneyThousandsBare;
    } else {
        // Millions use the remainder below a million: 2500000 gives "2.50", while 2005000 gives
        // "2".
        if (s >= 10000)
            Snprintf(out, 32, "%lli.%02lli", a / 1000000, s / 10000);
        else
            Snprintf(out, 32, "%lli", a / 1000000);
        format = withSign ? kMoneyMillions : kMoneyMillionsBare;
    }
    return format;
}

void Utils::convertCashToString(
    int amount, char16_t* out, int capacity, bool thousandsStyle, bool withSign)
{
    if (out == nullptr || capacity <= 0)
        return;
    char number[32];
    const uint32_t formatId = moneyNumberText(amount, thousandsStyle, withSign, number);
    char16_t wide[32];
    int i = 0;
    // A byte-for-byte widening. The number text holds only ASCII digits, a sign and a point, so
    // each maps unchanged.
    for (; number[i] != 0 && i < 31; ++i)
        wide[i] = char16_t(number[i]);
    wide[i] = 0;
    char16_t format[256];
    getString(formatId, format, 256);
    // A format id without a string falls back to printing the bare number.
    FormatText(out, capacity, format[0] == 0 ? u"%s" : format, {wide});
}
