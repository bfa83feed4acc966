#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "packages/ads/AdTypes.h"
#include "packages/ads/RewardedAd.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The menu's free-coins offer: keeps one rewarded video loaded from the moment it is created
// (each load only while ads may be requested), opens its pop-up when its own button is clicked,
// shows the video when the player accepts, and pays through the wallet's "AddReward" once the
// video reports the reward earned. The ad's reward callback only raises `isRewarded`; the
// payout runs in a later frame's Update, so the wallet's read-add-write of "Money" always runs
// on the game's own frame loop, never inside an ad callback. A failed or skipped load is
// silent and not retried; a close or a failed show starts the next load.
class RewardAdOffer : public Component {
 public:
  // The ad last loaded; after a close it stays, destroyed, until a new load brings another.
  std::unique_ptr<RewardedAd> rewardedAd;
  GameObject* creditManager = nullptr;  // the object named "CreditManager", found at creation
  bool isRewarded = false;              // the reward was earned and is not paid yet
  GameObject* NoAds = nullptr;          // the notice for "no video to show"
  std::string RewardedID;               // the ad unit of every load
  std::string TestID = kSampleRewardedAdUnit;
  bool isTesting = false;            // TestID replaces RewardedID at creation
  GameObject* VideoPopUp = nullptr;  // the pop-up that invites the player to watch

  ~RewardAdOffer() override;

  void Awake() override;
  void Update() override;
  void LoadRewared();
  void OnClick();
  void ShowRewarded();
  void RewardPlayer();
  void RegisterEventHandlers(RewardedAd& ad);
  void PlayTestDrive();

  static void Reflect(TypeBuilder<RewardAdOffer>& t);

 private:
  void Load(void (RewardAdOffer::*done)(std::unique_ptr<RewardedAd>,
                                        const std::optional<AdError>&));
  // The first load's completion and the reloads'; they behave alike.
  void OnRewardedAdLoaded(std::unique_ptr<RewardedAd> ad, const std::optional<AdError>& error);
  void OnRewardedAdReloaded(std::unique_ptr<RewardedAd> ad, const std::optional<AdError>& error);
  void KeepLoaded(std::unique_ptr<RewardedAd> ad, const std::optional<AdError>& error);
  void OnRewardEarned();
  void OnAdClosed();
  void SetActive(GameObject* object, const char* field, bool value);

  // The frame in which the reward callback last ran: the payout waits for a later one.
  std::uint64_t rewardFrame_ = 0;
  // Load completions are held by the ad service, which may outlive this component.
  std::shared_ptr<RewardAdOffer*> self_ = std::make_shared<RewardAdOffer*>(this);
};

}  // namespace cw
