#pragma once

// Every named message the game sends. Senders and receivers live in different subsystems and
// scenes, so the names are a contract of their own: use these constants on both sides.
namespace cw::msg {

inline constexpr const char* EnableControls = "EnableControls";
inline constexpr const char* DisableControls = "DisableControls";
inline constexpr const char* boosting = "boosting";
inline constexpr const char* Noboosting = "Noboosting";
inline constexpr const char* BoostingEffect = "BoostingEffect";
inline constexpr const char* NoBoostingEffect = "NoBoostingEffect";
inline constexpr const char* ResetCar = "ResetCar";
inline constexpr const char* AddDriftScore = "AddDriftScore";  // int: the wheel's drift score
inline constexpr const char* StartAfterInstruction = "StartAfterInstruction";
inline constexpr const char* ResetNow = "ResetNow";
inline constexpr const char* Collided = "Collided";  // no receiver in the game
inline constexpr const char* ShowBanner = "ShowBanner";
inline constexpr const char* AddReward = "AddReward";
inline constexpr const char* LoadTestDrive = "LoadTestDrive";  // no receiver in the game
inline constexpr const char* fadeOut = "fadeOut";
inline constexpr const char* StartBlink = "StartBlink";
inline constexpr const char* Click = "Click";
inline constexpr const char* Buy = "Buy";
inline constexpr const char* HideBack = "HideBack";
inline constexpr const char* fwd = "fwd";
inline constexpr const char* Back = "Back";
inline constexpr const char* myCondition = "myCondition";  // int 0 to 6
inline constexpr const char* EvaluateMods = "EvaluateMods";
inline constexpr const char* ChangeColor = "ChangeColor";  // int: palette index
inline constexpr const char* GoUp = "GoUp";
inline constexpr const char* HighVol = "HighVol";
inline constexpr const char* LowVol = "LowVol";
inline constexpr const char* CheckHigh = "CheckHigh";
inline constexpr const char* CheckMedium = "CheckMedium";
inline constexpr const char* CheckLow = "CheckLow";
inline constexpr const char* UncheckOther = "UncheckOther";
inline constexpr const char* Roar = "Roar";
// What a UI button sends to its own object when it is clicked.
inline constexpr const char* OnClick = "OnClick";

}  // namespace cw::msg
