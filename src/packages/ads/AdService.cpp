/*
 * Keeps the state of consent, loads and the showing ad, and turns each outcome into a delivery
 * that runs in a later frame. Requests settle their answer at once and put a callback in pending_
 * through Queue, stamped with the current frame; the pump's Update calls Pump, which runs the
 * entries from earlier frames. Ad events take the same path but carry the ad's id. A showing
 * starts in Show, may pass through GrantReward and ClickShowing, and ends in EndShowing or with
 * the ad's release; showingId_ marks that an ad is up.
 */
#include "packages/ads/AdService.h"

#include <algorithm>
#include <utility>

#include "packages/ads/AdServicePump.h"
#include "packages/ads/AdsPackage.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

std::unique_ptr<AdService>& Installed() {
  static std::unique_ptr<AdService> service;
  return service;
}

bool Refuse(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Handlers are copied before they run: a handler may destroy its own ad, and with it the
// function that is running.
template <class Handler, class... Args>
void Fire(const Handler& handler, Args&&... args) {
  Handler copy = handler;
  if (copy) copy(std::forward<Args>(args)...);
}

}  // namespace

AdService::AdService(std::unique_ptr<AdBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<HeadlessAdBackend>();
}

// The service's object stays on its engine for the next service to take over; only what this
// one showed there goes.
AdService::~AdService() {
  if (showingId_) StopShowing();
  pending_.clear();
  // Ads and the pump have other owners and may outlive the service, so both lose their pointer to
  // it here.
  for (FullScreenAd* ad : ads_) ad->service_ = nullptr;
  if (pump_) pump_->service_ = nullptr;
}

AdService& AdService::Get() {
  std::unique_ptr<AdService>& service = Installed();
  if (!service) service = std::make_unique<AdService>(std::make_unique<HeadlessAdBackend>());
  return *service;
}

AdService& AdService::Install(std::unique_ptr<AdBackend> backend) {
  std::unique_ptr<AdService>& service = Installed();
  // The old service is destroyed before the new one is made, so its showing ad has come down and
  // its pump is free to be taken over.
  service.reset();
  service = std::make_unique<AdService>(std::move(backend));
  return *service;
}

void AdService::AttachTo(Engine& engine) {
  if (pump_ && pump_->gameObject() && pump_->gameObject()->engine() == &engine) return;
  RegisterAdsPackage();
  if (pump_) pump_->service_ = nullptr;
  pump_ = PumpOn(engine);
  // A pump taken over needs no new listener: the one added with it asks Get() for the current
  // service.
  if (pump_) {
    pump_->service_ = this;
    return;
  }
  GameObject* object = engine.CreateObject("AdService");
  engine.DontDestroyOnLoad(object);
  pump_ = object->AddComponent<AdServicePump>();
  pump_->service_ = this;
  // Whichever service is installed when an object goes hears of it.
  engine.AddObjectFreedListener([](GameObject* freed) { AdService::Get().OwnerFreed(freed); });
}

// The object a service before this one left on the engine, taken over rather than doubled.
AdServicePump* AdService::PumpOn(Engine& engine) {
  for (const auto& root : engine.roots()) {
    if (root->isDestroyed() || root->name() != "AdService") continue;
    if (auto* pump = root->GetComponent<AdServicePump>()) return pump;
  }
  return nullptr;
}

// ------------------------------------------------------------------ consent

void AdService::RequestConsentInfoUpdate(const ConsentRequest& request, ConsentDone done,
                                         const GameObject* owner) {
  consentRequests_.push_back(request);
  std::optional<AdError> error;
  // Only an UpdateError is used up here; a FormError stays set for the form step that follows.
  if (nextConsent_ == ConsentAnswer::UpdateError) {
    error = AdError{kAdErrorNetwork, "The consent information could not be updated."};
    nextConsent_ = ConsentAnswer::Granted;
  }
  Queue(owner, 0, [done = std::move(done), error] { Fire(done, error); });
}

void AdService::LoadAndShowConsentFormIfRequired(ConsentDone done, const GameObject* owner) {
  std::optional<AdError> error;
  if (nextConsent_ == ConsentAnswer::FormError) {
    error = AdError{kAdErrorInternal, "The consent form could not be shown."};
    nextConsent_ = ConsentAnswer::Granted;
  }
  Queue(owner, 0, [done = std::move(done), error] { Fire(done, error); });
}

// ------------------------------------------------------------------ loads

void AdService::LoadInterstitial(const std::string& adUnit, InterstitialDone done,
                                 const GameObject* owner) {
  Load<InterstitialAd>(AdFormat::Interstitial, adUnit, std::move(done), owner);
}

void AdService::LoadRewarded(const std::string& adUnit, RewardedDone done,
                             const GameObject* owner) {
  Load<RewardedAd>(AdFormat::Rewarded, adUnit, std::move(done), owner);
}

// The answer is decided when the load is asked for, so a control set just before a load is
// the one that counts, and the ad itself is made when the answer is delivered.
template <class Ad, class Done>
void AdService::Load(AdFormat format, const std::string& adUnit, Done done,
                     const GameObject* owner) {
  std::optional<AdError> error = LoadError(format, adUnit);
  Queue(owner, 0, [this, adUnit, error, done = std::move(done)] {
    std::unique_ptr<Ad> ad;
    // Ids are handed out on delivery, so a failed load takes none. The ad belongs to the callback
    // from here on; with an empty callback it is destroyed when this delivery ends.
    if (!error) ad.reset(new Ad(*this, nextAdId_++, adUnit));
    Done copy = done;
    if (copy) copy(std::move(ad), error);
  });
}

std::optional<AdError> AdService::LoadError(AdFormat format, const std::string& adUnit) {
  AdLoadRecord record{format, adUnit, "fill"};
  std::optional<AdError> error;
  // The set answer is taken before the consent check, so a refused load uses it up as well.
  std::optional<LoadAnswer> told = std::exchange(nextLoad_, std::nullopt);
  if (!canRequestAds_) {
    record.outcome = "refused";
    error = AdError{kAdErrorInvalidRequest, "Ads may not be requested without consent."};
  } else {
    LoadAnswer answer =
        told.value_or(backend_->HasFill(format) ? LoadAnswer::Fill : LoadAnswer::NoFill);
    record.outcome = LoadAnswerName(answer);
    if (answer == LoadAnswer::Fail)
      error = AdError{kAdErrorNetwork, "The ad request failed: network error."};
    if (answer == LoadAnswer::NoFill) error = AdError{kAdErrorNoFill, "No ad to show."};
  }
  loads_.push_back(std::move(record));
  return error;
}

// ------------------------------------------------------------------ showing

void AdService::Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
  auto fail = [](const char* why) {
    return
        [error = AdError{kAdErrorAlreadyShown, why}](FullScreenAd& a) { Fire(a.onFailed, error); };
  };
  // Both refusals reach this ad's onFailed in a later frame and drop the onReward passed in; an ad
  // already on screen keeps its own state.
  if (ad.shown_) return QueueEvent(ad.id_, fail("The ad was shown already."));
  if (showingId_) return QueueEvent(ad.id_, fail("Another ad is showing."));
  ad.shown_ = true;
  showingId_ = ad.id_;
  showingFormat_ = ad.format_;
  onReward_ = std::move(onReward);
  rewardGiven_ = false;
  // Queued before Begin, so these three come ahead of events the backend causes while it puts the
  // ad up.
  QueueEvent(ad.id_, [](FullScreenAd& a) { Fire(a.onOpened); });
  QueueEvent(ad.id_, [](FullScreenAd& a) { Fire(a.onImpression); });
  QueueEvent(ad.id_, [](FullScreenAd& a) { Fire(a.onPaid, AdValue{}); });
  backend_->Begin(*this, ad.format_, host());
}

bool AdService::GrantReward(std::string* error) {
  if (!showingId_) return Refuse(error, "no ad is showing");
  if (showingFormat_ != AdFormat::Rewarded) return Refuse(error, "an interstitial has no reward");
  if (rewardGiven_) return Refuse(error, "the reward was given already");
  rewardGiven_ = true;
  // Id, handler and reward are captured now, because an EndShowing right after this clears the id
  // and the handler before the delivery runs. The entry carries the ad's id, so a failed or
  // released ad takes its waiting reward along.
  Queue(nullptr, showingId_,
        [this, id = showingId_, onReward = onReward_, reward = backend_->CurrentReward()] {
          if (FullScreenAd* ad = FindAd(id); ad && !ad->destroyed_) Fire(onReward, reward);
        });
  return true;
}

bool AdService::EndShowing(ShowEnd end, std::string* error) {
  if (!showingId_) return Refuse(error, "no ad is showing");
  // Asking for the reward first puts it ahead of onClosed. An interstitial is refused here and
  // stays on screen; a reward given earlier is not given twice.
  if (end == ShowEnd::Reward && !rewardGiven_ && !GrantReward(error)) return false;
  int id = showingId_;
  // From here another ad may be shown, even before this one's onClosed or onFailed has been
  // delivered.
  StopShowing();
  if (end == ShowEnd::Failed) {
    // It never really opened: what it was about to report goes with it.
    DropPendingOf(id);
    QueueEvent(id, [](FullScreenAd& a) {
      Fire(a.onFailed, AdError{kAdErrorInternal, "The ad could not be shown."});
    });
  } else {
    QueueEvent(id, [](FullScreenAd& a) { Fire(a.onClosed); });
  }
  return true;
}

bool AdService::ClickShowing(std::string* error) {
  if (!showingId_) return Refuse(error, "no ad is showing");
  QueueEvent(showingId_, [](FullScreenAd& a) { Fire(a.onClicked); });
  return true;
}

std::optional<AdFormat> AdService::showing() const {
  if (!showingId_) return std::nullopt;
  return showingFormat_;
}

void AdService::StopShowing() {
  showingId_ = 0;
  onReward_ = nullptr;
  backend_->End();
}

// ------------------------------------------------------------------ ads

void AdService::Register(FullScreenAd& ad) {
  ads_.push_back(&ad);
}

void AdService::Unregister(FullScreenAd& ad) {
  ads_.erase(std::remove(ads_.begin(), ads_.end(), &ad), ads_.end());
}

void AdService::Released(FullScreenAd& ad) {
  if (showingId_ == ad.id_) StopShowing();
  DropPendingOf(ad.id_);
}

FullScreenAd* AdService::FindAd(int id) const {
  for (FullScreenAd* ad : ads_)
    if (ad->id_ == id) return ad;
  return nullptr;
}

// ------------------------------------------------------------------ deliveries

std::uint64_t AdService::Frame() const {
  const Engine* engine = pump_ && pump_->gameObject() ? pump_->gameObject()->engine() : nullptr;
  // Without an engine every entry is stamped 0, and 0 < 0 is false, so nothing is due until an
  // engine has counted a frame.
  return engine ? engine->frameCount() : 0;
}

GameObject* AdService::host() const {
  return pump_ ? pump_->gameObject() : nullptr;
}

void AdService::Queue(const GameObject* owner, int adId, std::function<void()> run) {
  // Attaching comes before Frame() is read, so the stamp is from the engine that will deliver the
  // entry.
  if (!pump_ && Engine::Current()) AttachTo(*Engine::Current());
  pending_.push_back({Frame(), owner, adId, std::move(run)});
}

void AdService::QueueEvent(int adId, std::function<void(FullScreenAd&)> fire) {
  // The id is captured rather than the ad's address, since the ad may be gone by then.
  Queue(nullptr, adId, [this, adId, fire = std::move(fire)] {
    if (FullScreenAd* ad = FindAd(adId); ad && !ad->destroyed_) fire(*ad);
  });
}

void AdService::DropPendingOf(int adId) {
  std::erase_if(pending_, [adId](const Delivery& d) { return d.adId == adId; });
}

void AdService::Pump() {
  std::uint64_t now = Frame();
  std::vector<Delivery> due;
  // Entries are appended in frame order, so the first that isn't due ends the search: in frame 42
  // an entry stamped 41 runs and one stamped 42 waits. The due ones move to a list of their own
  // because a delivery may queue more.
  while (!pending_.empty() && pending_.front().frame < now) {
    due.push_back(std::move(pending_.front()));
    pending_.pop_front();
  }
  // What these deliveries cause is stamped with this frame and waits for the next one.
  for (Delivery& d : due) d.run();
}

void AdService::PumpGone(const AdServicePump* pump) {
  // A pump the service has already left must not clear the deliveries of the current one.
  if (pump != pump_) return;
  pump_ = nullptr;
  // Everything that asked lived in that engine.
  pending_.clear();
  backend_->Detached();
}

void AdService::OwnerFreed(const GameObject* object) {
  // Ad events and rewards have a null owner and so stay; they are dropped by the ad's id instead.
  std::erase_if(pending_, [object](const Delivery& d) { return d.owner == object; });
}

}  // namespace cw
