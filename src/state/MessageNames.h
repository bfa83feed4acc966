#pragma once

#include "packages/vehicle/VehicleMessages.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/Message.h"

// Every named message the game sends, with what it carries. Senders and receivers live in
// different subsystems and scenes, so the declarations are a contract of their own: both sides
// use them, and a handler that does not fit its message does not compile. The engine's own
// messages (OnClick, ...) come from its header; the vehicle package declares ResetCar.
namespace cw::msg {

inline constexpr MessageName<void> EnableControls{"EnableControls"};
inline constexpr MessageName<void> DisableControls{"DisableControls"};
inline constexpr MessageName<void> boosting{"boosting"};
inline constexpr MessageName<void> Noboosting{"Noboosting"};
inline constexpr MessageName<void> BoostingEffect{"BoostingEffect"};
inline constexpr MessageName<void> NoBoostingEffect{"NoBoostingEffect"};
inline constexpr MessageName<void> StartAfterInstruction{"StartAfterInstruction"};
inline constexpr MessageName<void> ResetNow{"ResetNow"};
// The cop manager's operations; the track's trigger zones name them in their Msg field.
inline constexpr MessageName<void> ResetCops{"ResetCops"};
inline constexpr MessageName<void> LapTwo{"LapTwo"};
inline constexpr MessageName<void> LapTwoReset{"LapTwoReset"};
inline constexpr MessageName<void> LapTree{"LapTree"};
inline constexpr MessageName<void> Chatter{"Chatter"};
inline constexpr MessageName<void> NewChatter{"NewChatter"};
inline constexpr MessageName<void> LowRoadBlocks{"LowRoadBlocks"};
inline constexpr MessageName<void> RequestRoadBlock{"RequestRoadBlock"};
inline constexpr MessageName<void> SecChatterCall{"SecChatterCall"};
// Sent by a player wheel's DriftCounter to its own object: the wheel's drift score.
inline constexpr MessageName<int> AddDriftScore{"AddDriftScore"};
inline constexpr MessageName<void> Collided{"Collided"};  // no receiver in the game
inline constexpr MessageName<void> ShowBanner{"ShowBanner"};
inline constexpr MessageName<void> AddReward{"AddReward"};
inline constexpr MessageName<void> LoadTestDrive{"LoadTestDrive"};  // no receiver in the game
// Buttons of the reward offer reach these through OnClickMsg; AdsShow answers the last two
// (and ShowBanner) by doing nothing.
inline constexpr MessageName<void> ShowRewarded{"ShowRewarded"};
inline constexpr MessageName<void> PlayTestDrive{"PlayTestDrive"};
inline constexpr MessageName<void> ShowStartApp{"ShowStartApp"};
inline constexpr MessageName<void> ShowAdRewarded{"ShowAdRewarded"};
inline constexpr MessageName<void> fadeIn{"fadeIn"};
inline constexpr MessageName<void> fadeOut{"fadeOut"};
inline constexpr MessageName<void> LoadNow{"LoadNow"};
inline constexpr MessageName<void> StartBlink{"StartBlink"};
inline constexpr MessageName<void> Click{"Click"};
inline constexpr MessageName<void> Buy{"Buy"};
inline constexpr MessageName<void> HideBack{"HideBack"};
inline constexpr MessageName<void> ShowBack{"ShowBack"};  // no sender in the game
inline constexpr MessageName<void> fwd{"fwd"};
inline constexpr MessageName<void> Back{"Back"};
inline constexpr MessageName<int> myCondition{"myCondition"};  // 0 to 6
inline constexpr MessageName<void> EvaluateMods{"EvaluateMods"};
inline constexpr MessageName<int> ChangeColor{"ChangeColor"};  // the palette index
// A car's buy button passes its click to the car's spec panel (an OnClickMsg).
inline constexpr MessageName<void> BuyOrSelect{"BuyOrSelect"};
inline constexpr MessageName<void> GoUp{"GoUp"};
// Menu steps a scene may reach through OnClickMsg or an animation event.
inline constexpr MessageName<void> ShowMe{"ShowMe"};
inline constexpr MessageName<void> MoveBack{"MoveBack"};
inline constexpr MessageName<void> Deactivate{"Deactivate"};
// The season carousel's arrows, passed on by OnClickMsg buttons.
inline constexpr MessageName<void> NextSeason{"NextSeason"};
inline constexpr MessageName<void> PreviousSeason{"PreviousSeason"};
inline constexpr MessageName<void> HighVol{"HighVol"};
inline constexpr MessageName<void> LowVol{"LowVol"};
inline constexpr MessageName<void> CheckHigh{"CheckHigh"};
inline constexpr MessageName<void> CheckMedium{"CheckMedium"};
inline constexpr MessageName<void> CheckLow{"CheckLow"};
inline constexpr MessageName<void> UncheckOther{"UncheckOther"};
inline constexpr MessageName<void> Roar{"Roar"};
// Scene wiring of the menu animations (buttons send them by name).
inline constexpr MessageName<void> GoDown{"GoDown"};
inline constexpr MessageName<void> ReverseAnim{"ReverseAnim"};
// A game controller came or went: the pad picture of ChangeTex.
inline constexpr MessageName<void> OnMoga{"OnMoga"};
inline constexpr MessageName<void> OffMoga{"OffMoga"};

}  // namespace cw::msg
