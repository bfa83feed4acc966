#include "ads/RewardAdOffer.h"

#include <utility>

#include "packages/ads/AdService.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

RewardAdOffer::~RewardAdOffer() {
  // The ad goes first, so that nothing of it reaches handlers of a component that is gone.
  self_.reset();
  rewardedAd.reset();
}

void RewardAdOffer::Reflect(TypeBuilder<RewardAdOffer>& t) {
  t.Field("creditManager", &RewardAdOffer::creditManager)
      .Field("isRewarded", &RewardAdOffer::isRewarded)
      .Field("NoAds", &RewardAdOffer::NoAds)
      .Required()
      .Field("RewardedID", &RewardAdOffer::RewardedID)
      .Field("TestID", &RewardAdOffer::TestID)
      .Field("isTesting", &RewardAdOffer::isTesting)
      .Field("VideoPopUp", &RewardAdOffer::VideoPopUp)
      .Required()
      .Message(msg::OnClick, &RewardAdOffer::OnClick)
      .Message(msg::ShowRewarded, &RewardAdOffer::ShowRewarded)
      .Message(msg::PlayTestDrive, &RewardAdOffer::PlayTestDrive)
      .Method("LoadRewared", &RewardAdOffer::LoadRewared)
      .Method("RewardPlayer", &RewardAdOffer::RewardPlayer);
}

// The offer does not wait for the consent step: each load asks whether ads may be requested.
void RewardAdOffer::Awake() {
  if (isTesting) RewardedID = TestID;
  creditManager = gameObject()->engine()->Find("CreditManager");
  Load(&RewardAdOffer::OnRewardedAdLoaded);
}

// ------------------------------------------------------------------ loads

void RewardAdOffer::LoadRewared() {
  Load(&RewardAdOffer::OnRewardedAdReloaded);
}

void RewardAdOffer::Load(void (RewardAdOffer::*done)(std::unique_ptr<RewardedAd>,
                                                     const std::optional<AdError>&)) {
  AdService& service = AdService::Get();
  if (!service.CanRequestAds()) return;
  service.LoadRewarded(
      RewardedID,
      [alive = std::weak_ptr<RewardAdOffer*>(self_), done](std::unique_ptr<RewardedAd> ad,
                                                           const std::optional<AdError>& error) {
        if (auto self = alive.lock()) ((*self)->*done)(std::move(ad), error);
      },
      gameObject());
}

void RewardAdOffer::OnRewardedAdLoaded(std::unique_ptr<RewardedAd> ad,
                                       const std::optional<AdError>& error) {
  KeepLoaded(std::move(ad), error);
}

void RewardAdOffer::OnRewardedAdReloaded(std::unique_ptr<RewardedAd> ad,
                                         const std::optional<AdError>& error) {
  KeepLoaded(std::move(ad), error);
}

// A failed load is silent and keeps what was held: the offer shows the notice until a close or
// a failed show brings another load.
void RewardAdOffer::KeepLoaded(std::unique_ptr<RewardedAd> ad,
                               const std::optional<AdError>& error) {
  if (!ad || error) return;
  rewardedAd = std::move(ad);
  RegisterEventHandlers(*rewardedAd);
}

void RewardAdOffer::RegisterEventHandlers(RewardedAd& ad) {
  ad.onPaid = [](const AdValue&) {};
  ad.onImpression = [] {};
  ad.onClicked = [] {};
  ad.onOpened = [] {};
  ad.onClosed = [this] { OnAdClosed(); };
  // The ad stays as it is and the pop-up stays open: the player may try again.
  ad.onFailed = [this](const AdError&) { LoadRewared(); };
}

void RewardAdOffer::OnAdClosed() {
  if (rewardedAd) rewardedAd->Destroy();
  LoadRewared();
  SetActive(VideoPopUp, "VideoPopUp", false);
  // Whatever paused the sound before the offer opened, the menu plays again after the video.
  AudioSource::SetGlobalPause(false);
}

// ------------------------------------------------------------------ the offer

void RewardAdOffer::OnClick() {
  SetActive(VideoPopUp, "VideoPopUp", true);
}

void RewardAdOffer::ShowRewarded() {
  if (rewardedAd && rewardedAd->CanShow()) {
    rewardedAd->Show([this](const Reward&) { OnRewardEarned(); });
    return;
  }
  SetActive(VideoPopUp, "VideoPopUp", false);
  SetActive(NoAds, "NoAds", true);
}

// Runs when the ad delivers its reward: it only raises the flag, however often it comes.
void RewardAdOffer::OnRewardEarned() {
  isRewarded = true;
  rewardFrame_ = gameObject()->engine()->frameCount();
}

void RewardAdOffer::Update() {
  if (!isRewarded || gameObject()->engine()->frameCount() <= rewardFrame_) return;
  RewardPlayer();
  isRewarded = false;
}

void RewardAdOffer::RewardPlayer() {
  if (!creditManager) {
    ReportMissing(*this, "creditManager (no object named CreditManager) to pay the reward");
    return;
  }
  creditManager->SendMessage(msg::AddReward);
}

// No component of the game loads a test drive; the message is all there is.
void RewardAdOffer::PlayTestDrive() {
  gameObject()->SendMessage(msg::LoadTestDrive);
}

void RewardAdOffer::SetActive(GameObject* object, const char* field, bool value) {
  if (!object) {
    ReportMissing(*this, field);
    return;
  }
  object->SetActive(value);
}

}  // namespace cw
