#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/ads/AdBackend.h"
#include "packages/ads/AdTypes.h"
#include "packages/ads/InterstitialAd.h"
#include "packages/ads/RewardedAd.h"

namespace cw {

class AdServicePump;
class Engine;
class GameObject;

// The ad service of the program: what an ad SDK with a consent form offers, with the life of
// a real one and no game rule. Every completion and every ad event is delivered on the main
// thread, during the frame after the one in which it was caused (never inside the call that
// caused it, nor inside another delivery). Deliveries run from the service's own object
// ("AdService", a survivor of scene loads), which the program puts on its engine at start;
// otherwise the first call that needs it puts it on the running engine.
//
// Requests may name an `owner`: the object whose component asked. When that object is freed
// before the answer is due, the answer is dropped rather than delivered to code that is gone.
class AdService {
 public:
  using ConsentDone = std::function<void(const std::optional<AdError>& error)>;
  using InterstitialDone =
      std::function<void(std::unique_ptr<InterstitialAd> ad, const std::optional<AdError>& error)>;
  using RewardedDone =
      std::function<void(std::unique_ptr<RewardedAd> ad, const std::optional<AdError>& error)>;

  explicit AdService(std::unique_ptr<AdBackend> backend);
  ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // The one service of the process; a headless one until Install chose another.
  static AdService& Get();
  // A fresh service with this backend replaces the old one and all its state.
  static AdService& Install(std::unique_ptr<AdBackend> backend);
  // Puts the service's object on the engine now.
  void AttachTo(Engine& engine);

  // ---- the SDK the game calls
  void RequestConsentInfoUpdate(const ConsentRequest& request, ConsentDone done,
                                const GameObject* owner = nullptr);
  // No form is needed where the service runs, so it completes without one.
  void LoadAndShowConsentFormIfRequired(ConsentDone done, const GameObject* owner = nullptr);
  bool CanRequestAds() const { return canRequestAds_; }
  // A load completes with an ad or with an error, never both. While ads may not be requested
  // every load is refused with an error.
  void LoadInterstitial(const std::string& adUnit, InterstitialDone done,
                        const GameObject* owner = nullptr);
  void LoadRewarded(const std::string& adUnit, RewardedDone done,
                    const GameObject* owner = nullptr);

  // ---- control, for tests and the driver's `ads` command
  void SetCanRequestAds(bool value) { canRequestAds_ = value; }
  // Each answer counts for the next consent step or load only; then the defaults return
  // (granted; a fill whenever the backend has an ad of the format).
  void SetNextConsent(ConsentAnswer answer) { nextConsent_ = answer; }
  void SetNextLoad(LoadAnswer answer) { nextLoad_ = answer; }
  // Ends the showing ad now. False, with the reason, when no ad is showing or an interstitial
  // is asked for a reward.
  bool EndShowing(ShowEnd end, std::string* error = nullptr);
  // The rewarded ad showing has been watched long enough: its reward is given (once a show).
  bool GrantReward(std::string* error = nullptr);
  // The player tapped the showing ad itself.
  bool ClickShowing(std::string* error = nullptr);
  const std::vector<AdLoadRecord>& loads() const { return loads_; }
  const std::vector<ConsentRequest>& consentRequests() const { return consentRequests_; }
  std::optional<AdFormat> showing() const;
  int showingAd() const { return showingId_; }  // 0: none
  std::size_t pendingDeliveries() const { return pending_.size(); }
  AdBackend& backend() { return *backend_; }

  // ---- the engine's side
  // Runs the deliveries that are due: those asked for in an earlier frame.
  void Pump();
  void PumpGone(const AdServicePump* pump);
  void OwnerFreed(const GameObject* object);

 private:
  friend class FullScreenAd;
  struct Delivery {
    std::uint64_t frame = 0;
    const GameObject* owner = nullptr;
    int adId = 0;
    std::function<void()> run;
  };

  void Register(FullScreenAd& ad);
  void Unregister(FullScreenAd& ad);
  void Released(FullScreenAd& ad);
  void Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
  template <class Ad, class Done>
  void Load(AdFormat format, const std::string& adUnit, Done done, const GameObject* owner);
  std::optional<AdError> LoadError(AdFormat format, const std::string& adUnit);
  void Queue(const GameObject* owner, int adId, std::function<void()> run);
  void QueueEvent(int adId, std::function<void(FullScreenAd&)> fire);
  void DropPendingOf(int adId);
  void StopShowing();
  FullScreenAd* FindAd(int id) const;
  static AdServicePump* PumpOn(Engine& engine);
  std::uint64_t Frame() const;
  GameObject* host() const;

  std::unique_ptr<AdBackend> backend_;
  AdServicePump* pump_ = nullptr;
  bool canRequestAds_ = true;
  ConsentAnswer nextConsent_ = ConsentAnswer::Granted;
  std::optional<LoadAnswer> nextLoad_;
  std::deque<Delivery> pending_;
  std::vector<FullScreenAd*> ads_;
  int nextAdId_ = 1;
  int showingId_ = 0;
  AdFormat showingFormat_ = AdFormat::Interstitial;
  std::function<void(const Reward&)> onReward_;
  bool rewardGiven_ = false;
  std::vector<AdLoadRecord> loads_;
  std::vector<ConsentRequest> consentRequests_;
};

}  // namespace cw
