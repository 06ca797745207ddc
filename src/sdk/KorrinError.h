#pragma once
// The error value every SDK operation reports: a domain, an integer code, a
// reason text and the error that caused it, if any. Immutable; shared
// between threads as KorrinErrorRef. It can travel in a value
// (notification payloads carry it under "error").

#include "sdk/foundation/Dictionary.h"

#include <memory>
#include <string>

class KorrinError;
using KorrinErrorRef = std::shared_ptr<const KorrinError>;

inline constexpr char KORRIN_ERROR_DOMAIN[] = "KorrinError";
inline constexpr char KORRIN_HTTP_ERROR_DOMAIN[] = "HttpError";
inline constexpr char KORRIN_TESSARO_SERVER_ERROR_DOMAIN[] = "TessaroServerError";

class KorrinError final : public Korrin::Foundation::Object {
public:
    // Codes of the "KorrinError" domain.
    enum Code {
        kCodeServiceError = 0,
        kCodeLocalFile = 100,
        kCodeTessaroRequestParameters = 300,
        kCodeUnsupportedConnection = 1001,
        kCodeNoNetwork = 1002,
        kCodeNotReachableAtStartup = 1003,
        kCodeReplyTooLarge = 1004,
        kCodeCancelled = 1005,
        kCodeNotJson = 1006,
        kCodeTimedOut = 1007,
        kCodeServiceUnavailable = 2001,
        kCodeDirectorTimedOut = 2002,
        kCodeDeviceIdRequestFailed = 2003,
        kCodeDeviceIdValidationFailed = 2004,
        kCodeAnonymousIdRequestFailed = 2005,
        kCodeEnvironmentUpdateRefused = 2006,
    };

    // "KorrinError" errors with a printf-style reason; a null format gives
    // an error without a reason.
    static KorrinErrorRef errorWithErrorCause(KorrinErrorRef cause, int code, const char* format,
        ...) __attribute__((format(printf, 3, 4)));
    static KorrinErrorRef errorWithErrorCode(int code, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    // The designated form; `reason` may be empty (no reason).
    static KorrinErrorRef errorWithErrorCause(
        KorrinErrorRef cause, const std::string& domain, int code, const std::string& reason);

    const std::string& domain() const { return m_domain; }
    int code() const { return m_code; }
    // Empty when there is none.
    const std::string& reason() const { return m_reason; }
    const KorrinErrorRef& cause() const { return m_cause; }
    // {reason, cause} as far as there are any.
    Korrin::Foundation::Dictionary userInfo() const;
    // "<domain>(<code>)", then ": <reason>", then " Cause:(<cause>)".
    std::string description() const override;

private:
    KorrinError(KorrinErrorRef cause, std::string domain, int code, std::string reason);

    KorrinErrorRef m_cause;
    std::string m_domain;
    int m_code;
    std::string m_reason;
};
