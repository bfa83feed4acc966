/*
 * Carries one interstitial from consent to display and round again. Awake starts a chain of
 * completions (consent update, consent form, then LoadAd), and an error at either consent step
 * ends it. A finished load lands in OnAdLoaded, which stores the ad and hooks its events; a close
 * or a failed show leads back to LoadAd. The completions handed to the ad service go through
 * WhileAlive.
 */
#include "ads/AdManager.h"

#include <utility>

#include "packages/ads/AdService.h"
#include "platform/base/Log.h"
#include "state/MessageNames.h"

namespace cw {

template <class F>
auto AdManager::WhileAlive(F f) {
  // The lambda holds only a weak reference, so once the destructor resets self_ the lock fails and
  // f is not run. The deduced return type means this definition has to stand above its first use.
  return [alive = std::weak_ptr<AdManager*>(self_), f = std::move(f)](auto&&... args) mutable {
    if (alive.lock()) f(std::forward<decltype(args)>(args)...);
  };
}

AdManager::~AdManager() {
  // The ad goes first, so that nothing of it reaches handlers of a component that is gone.
  self_.reset();
  interstitial.reset();
}

void AdManager::Reflect(TypeBuilder<AdManager>& t) {
  t.Field("FullScreenID", &AdManager::FullScreenID)
      .Field("TestID", &AdManager::TestID)
      .Field("isTest", &AdManager::isTest)
      .Message(msg::ShowBanner, &AdManager::ShowBanner)
      .Method("LoadAd", &AdManager::LoadAd)
      .Method("LoadSplash", &AdManager::LoadSplash)
      .Method("ShowNetworkBanner", &AdManager::ShowNetworkBanner)
      .Method("OldStart", &AdManager::OldStart);
}

// ------------------------------------------------------------------ consent

void AdManager::Awake() {
  ConsentRequest request;
  request.tagForUnderAgeOfConsent = false;
  AdService::Get().RequestConsentInfoUpdate(
      request,
      WhileAlive([this](const std::optional<AdError>& error) { OnConsentInfoUpdated(error); }),
      gameObject());
}

void AdManager::OnConsentInfoUpdated(const std::optional<AdError>& consentError) {
  if (consentError) {
    Log::Error(consentError->ToString());
    return;
  }
  AdService::Get().LoadAndShowConsentFormIfRequired(
      WhileAlive([this](const std::optional<AdError>& error) { OnConsentFormDone(error); }),
      gameObject());
}

void AdManager::OnConsentFormDone(const std::optional<AdError>& formError) {
  if (formError) {
    Log::Error(formError->ToString());
    return;
  }
  if (!AdService::Get().CanRequestAds()) return;
  // Overwrites the field itself, so later loads use the test unit too; it has to come before
  // LoadAd, which reads FullScreenID.
  if (isTest) FullScreenID = TestID;
  LoadAd();
}

// ------------------------------------------------------------------ loads

void AdManager::LoadAd() {
  AdService& service = AdService::Get();
  if (!service.CanRequestAds()) return;
  // The held ad goes only after the consent check, so a refused request keeps it. From here until
  // OnAdLoaded stores another, there is nothing to show.
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
  Log::Info("Loading the interstitial ad.");
  service.LoadInterstitial(
      FullScreenID,
      WhileAlive([this](std::unique_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
        OnAdLoaded(std::move(ad), error);
      }),
      gameObject());
}

// The same load under the name the splash screen once used.
void AdManager::LoadSplash() {
  LoadAd();
}

void AdManager::OnAdLoaded(std::unique_ptr<InterstitialAd> ad,
                           const std::optional<AdError>& error) {
  if (ad && !error) {
    interstitial = std::move(ad);
    RegisterEventHandlers(*interstitial);
    return;
  }
  // No retry: the next "ShowBanner" asks again.
  Log::Error("interstitial ad failed to load an ad with error : " +
             (error ? error->ToString() : std::string()));
}

// ------------------------------------------------------------------ showing

void AdManager::ShowBanner() {
  if (interstitial && interstitial->CanShow()) {
    interstitial->Show();
    return;
  }
  // Reached also when an ad is held but cannot be shown; LoadAd then drops it and asks for
  // another, if ads may be requested.
  LoadAd();
}

void AdManager::ShowNetworkBanner() {
  ShowBanner();
}

void AdManager::RegisterEventHandlers(InterstitialAd& ad) {
  ad.onPaid = [](const AdValue&) {};
  ad.onImpression = [] {};
  ad.onClicked = [] {};
  ad.onOpened = [] {};
  // These capture this without WhileAlive: the ad belongs to this component, whose destructor
  // releases it.
  ad.onClosed = [this] { OnAdClosed(); };
  ad.onFailed = [this](const AdError&) { LoadAd(); };
}

void AdManager::OnAdClosed() {
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
  LoadAd();
}

void AdManager::OldStart() {
  if (isTest) FullScreenID = TestID;
  LoadAd();
}

}  // namespace cw
