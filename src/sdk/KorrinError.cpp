/*
 * Errors are built only through the factories, because the constructor is private. An error is
 * shown either as a user-info dictionary or as one description text that nests each cause inside
 * it.
 */
#include "sdk/KorrinError.h"

#include "sdk/KorrinConstants.h"
#include "sdk/foundation/StringFormat.h"

using Korrin::Foundation::Dictionary;

KorrinError::KorrinError(KorrinErrorRef cause, std::string domain, int code, std::string reason)
    : m_cause(std::move(cause))
    , m_domain(std::move(domain))
    , m_code(code)
    , m_reason(std::move(reason))
{
}

KorrinErrorRef KorrinError::errorWithErrorCause(
    KorrinErrorRef cause, int code, const char* format, ...)
{
    // The variadic forms format the reason first, then pass it to the designated factory with the
    // default domain.
    va_list args;
    va_start(args, format);
    std::string reason = Korrin::Foundation::stringWithFormatV(format, args);
    va_end(args);
    return errorWithErrorCause(std::move(cause), KORRIN_ERROR_DOMAIN, code, reason);
}

KorrinErrorRef KorrinError::errorWithErrorCode(int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string reason = Korrin::Foundation::stringWithFormatV(format, args);
    va_end(args);
    return errorWithErrorCause(nullptr, KORRIN_ERROR_DOMAIN, code, reason);
}

KorrinErrorRef KorrinError::errorWithErrorCause(
    KorrinErrorRef cause, const std::string& domain, int code, const std::string& reason)
{
    // Plain new, because make_shared could not reach the private constructor.
    return KorrinErrorRef(new KorrinError(std::move(cause), domain, code, reason));
}

Dictionary KorrinError::userInfo() const
{
    Dictionary info;
    // Keys are set only for values that are present, so an error with no reason and no cause gives
    // an empty dictionary.
    if (!m_reason.empty())
        info.set(KORRIN_DICTIONARY_KEY_REASON_STRING, m_reason);
    if (m_cause != nullptr)
        info.set(KORRIN_DICTIONARY_KEY_CAUSE_ERROR, Korrin::Foundation::Value(m_cause));
    return info;
}

std::string KorrinError::description() const
{
    // Domain HttpError, code 404 and reason "x" give "HttpError(404): x"; a cause adds its own
    // description, and so on down the chain.
    std::string text = m_domain + "(" + std::to_string(m_code) + ")";
    if (!m_reason.empty())
        text += ": " + m_reason;
    if (m_cause != nullptr)
        text += " Cause:(" + m_cause->description() + ")";
    return text;
}
