// The minimum legal registration age of the device's country: asked of the
// service platform, kept in the cache store for 24 hours.
#include "sdk/KorrinApplicationEnvironmentImpl.h"

#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinComponentManager.h"
#include "sdk/KorrinConstants.h"
#include "sdk/KorrinHttpRequest.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinNetwork.h"
#include "sdk/KorrinPersistence.h"
#include "sdk/KorrinPersistenceService.h"
#include "sdk/KorrinServers.h"
#include "sdk/KorrinTessaroEnvironmentImpl.h"
#include "sdk/KorrinTessaroNetworkImpl.h"
#include "sdk/foundation/NotificationCenter.h"

#include <cmath>

using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Value;

namespace {

constexpr char kNoStoredAge[]
    = "Application Environment: getAgeCompliance- No stored value in persistance. Call "
      "refreshAgeCompliance and listen for 'NOTIFICATION_AGE_COMPLIANCE_REFRESHED' to retrieve "
      "minAgeCompliance.";
constexpr char kStoredAgeTooOld[]
    = "Application Environment: getAgeCompliance- Stored value is older than 24 hours. Call "
      "refreshAgeCompliance and listen for 'NOTIFICATION_AGE_COMPLIANCE_REFRESHED' to retrieve "
      "minAgeCompliance.";

// Looked up on every use. Callers treat a null store as "no stored age" when reading and skip
// saving when writing.
std::shared_ptr<KorrinPersistence> CacheStore()
{
    return KorrinPersistenceService::getPersistenceForKorrinComponent(
        KorrinApplicationEnvironmentImpl::kComponentId, kKorrinPersistenceStorageCache);
}

// Finds a component by id in the core's manager and downcasts it with dynamic_pointer_cast. It is
// null without a core or when the registered object is of another type.
template <typename Component> std::shared_ptr<Component> Registered(const std::string& id)
{
    const auto core = KorrinBaseCore::getInstance();
    return core != nullptr
        ? std::dynamic_pointer_cast<Component>(core->componentManager()->getComponent(id))
        : nullptr;
}

} // namespace

int KorrinApplicationEnvironmentImpl::getAgeCompliance()
{
    const std::shared_ptr<KorrinPersistence> store = CacheStore();
    const Value retrieved = store != nullptr ? store->getValue(kTimeRetrievedKey) : Value();
    // A missing store, a missing key or a value that is not a date all count as no stored age.
    if (retrieved.kind() != Value::Kind::kDate) {
        KorrinLog::getComponent()->write(KorrinLog::kLevelInfo, this, "%s", kNoStoredAge);
        return -1;
    }
    // Whole seconds since retrieval. If it was 86399.6 s ago, floor gives 86399, which is still
    // valid; at 86400.2 s, floor gives 86400, which is over 86399, so the result is -1.
    const double elapsed
        = std::floor(Korrin::Foundation::Date::now().seconds - retrieved.date().seconds);
    if (elapsed > kAgeValiditySeconds - 1) {
        KorrinLog::getComponent()->write(KorrinLog::kLevelInfo, this, "%s", kStoredAgeTooOld);
        return -1;
    }
    // The store is known to be non-null here, because a date kind can only come from it. The age
    // was written as decimal text.
    return int(store->getValue(kAgeRequirementKey).integerValue());
}

void KorrinApplicationEnvironmentImpl::postAgeCompliance(KorrinErrorRef error)
{
    Dictionary payload;
    // Listeners read "result" first; the error object is added only on failure.
    payload.set(KORRIN_DICTIONARY_KEY_RESULT_BOOLEAN,
        error == nullptr ? KORRIN_DICTIONARY_VALUE_RESULT_SUCCESS
                         : KORRIN_DICTIONARY_VALUE_RESULT_FAILURE);
    if (error != nullptr)
        payload.set(KORRIN_DICTIONARY_KEY_ERROR_OBJECT, Value(error));
    Korrin::Foundation::NotificationCenter::defaultCenter().post(
        KORRIN_NOTIFICATION_AGE_COMPLIANCE_REFRESHED, nullptr, payload);
}

void KorrinApplicationEnvironmentImpl::refreshAgeCompliance()
{
    const auto network = KorrinNetwork::getComponent();
    const auto tessaro
        = Registered<KorrinTessaroNetworkImpl>(KorrinTessaroNetworkImpl::kComponentId);
    // Any of these three failures posts the failure notification synchronously, before this method
    // returns. Listeners must therefore be registered before the call.
    if (network == nullptr || network->getNetworkStatus() != KORRIN_NETWORK_OK
        || tessaro == nullptr) {
        postAgeCompliance(KorrinError::errorWithErrorCode(
            KorrinError::kCodeNoNetwork, "No network connection. Min age cannot update"));
        return;
    }
    // The preparing callback points the request at the geolocation server's URL when the Tessaro
    // environment component is registered, otherwise it leaves the base URL unchanged. Either way
    // it then sends the request.
    auto request = std::make_shared<KorrinTessaroRequest>(KorrinServers::kApiAgeRequirements,
        kKorrinHttpMethodGet, [](KorrinTessaroRequest& prepared) {
            const auto environment = Registered<KorrinTessaroEnvironmentImpl>(
                KorrinTessaroEnvironmentImpl::kComponentId);
            if (environment != nullptr)
                prepared.setBaseUrl(
                    environment->getServerUrl(KorrinServers::kServerUrlKeyGeolocation));
            prepared.send();
        });
    // Held weakly so that a pending request does not keep the component alive. A reply that
    // arrives after the component is gone is dropped and posts no notification.
    std::weak_ptr<KorrinApplicationEnvironmentImpl> weak = weak_from_this();
    tessaro->sendRequest(
        request, [weak](const std::shared_ptr<KorrinTessaroNetworkConnectionHandle>& handle) {
            if (const auto self = weak.lock())
                self->ageComplianceReplied(handle);
        });
}

// A reply without a numeric age is a failure: no age is stored.
void KorrinApplicationEnvironmentImpl::ageComplianceReplied(
    const std::shared_ptr<KorrinTessaroNetworkConnectionHandle>& handle)
{
    KorrinLog* log = KorrinLog::getComponent();
    const auto response = handle != nullptr ? handle->response() : nullptr;
    // Errors take precedence in this order: a missing handle or response becomes a "No reply"
    // error, then the transport's own error, then a "code" key in the JSON (a service error
    // carrying its "message" text), then a missing numeric age.
    KorrinErrorRef error = response != nullptr
        ? response->error()
        : KorrinError::errorWithErrorCode(KorrinError::kCodeNotJson, "No reply");
    const Value json = response != nullptr ? response->jsonData() : Value();
    if (error == nullptr && json.dictionary().contains("code")) {
        const Value& message = json.dictionary().get("message");
        error = KorrinError::errorWithErrorCause(nullptr, KORRIN_ERROR_DOMAIN,
            KorrinError::kCodeServiceError, message.isText() ? message.text() : "");
    }
    // For example, {"agerequirements":{"minLegalRegAge":13}} yields 13.
    const Value& age = json.dictionary().get("agerequirements").dictionary().get("minLegalRegAge");
    if (error == nullptr && !age.isNumber())
        error = KorrinError::errorWithErrorCode(KorrinError::kCodeNotJson,
            "Age requirement reply without minLegalRegAge: %s", json.description().c_str());
    if (error != nullptr) {
        log->write(KorrinLog::kLevelError, this,
            "Application Environment: refreshAgeCompliance- Error during refresh: %s",
            error->description().c_str());
        postAgeCompliance(error);
        return;
    }
    // The retrieval time and the age are written together. Without a cache store, success is still
    // posted, but getAgeCompliance will keep returning -1.
    if (const std::shared_ptr<KorrinPersistence> store = CacheStore()) {
        store->setValue(Korrin::Foundation::Date::now(), kTimeRetrievedKey);
        // Truncated to int and kept as decimal text, so 16.0 is stored as "16".
        store->setValue(std::to_string(int(age.integerValue())), kAgeRequirementKey);
    }
    // The success notification carries no age; listeners read it through getAgeCompliance.
    postAgeCompliance(nullptr);
}
