/*
 * Checks how cars are chosen for ranking, how rows of sensors get their numbers and how a car's
 * place is shown. RankedCars fills the tracker's list with the player and, in contests, the rival;
 * GetSensorData numbers a row from its object name and hands its sensors to the RaceTracker above
 * it; PositionDisplay turns CarPosition's zero-based place into text or a picture. The ranking and
 * the display need a frame to act, while a row is numbered as soon as it is added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "packages/racepos/CarLaps.h"
#include "packages/racepos/CarPosition.h"
#include "packages/racepos/PositionSensor.h"
#include "packages/racepos/RaceTracker.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "race/GetSensorData.h"
#include "race/PositionDisplay.h"
#include "race/RaceRegistry.h"
#include "race/RankedCars.h"
#include "state/GameManager.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class PositionTest : public test_support::GameTest {
 protected:
  GameObject* Car(const std::string& name, const std::string& tag) {
    GameObject* car = engine.CreateObject(name);
    car->SetTag(tag);
    car->AddComponent<CarPosition>();
    car->AddComponent<CarLaps>();
    return car;
  }

  // A row of sensors named by its number, built whole and then brought to life under the
  // tracker, as the track builder does.
  GameObject* Row(GameObject* trackerObject, const std::string& name, int posts) {
    // Kept out of the scene until the last line. A row reads its children as it comes alive, so
    // one added while empty would find no posts.
    auto row = std::make_unique<GameObject>(name);
    row->AddComponent<GetSensorData>();
    for (int i = 0; i < posts; ++i)
      row->AddChild(std::make_unique<GameObject>("Post" + std::to_string(i)))
          ->AddComponent<PositionSensor>();
    // The tracker's object takes ownership; the returned pointer is good only as long as that
    // object keeps the row.
    return trackerObject->AddChild(std::move(row));
  }

  Engine engine;
};

// ---- which cars are ranked

struct ModeCase {
  const char* mode;
  int ranked;
};

class RankedByMode : public PositionTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RankedByMode, TheRivalIsRankedOnlyInContests) {
  GameManager::GameType = GetParam().mode;
  GameObject* player = Car("PlayerCar", "Player");
  Car("RivalCar", "Enemy");
  GameObject* trackerObject = engine.CreateObject("Positions");
  auto* tracker = trackerObject->AddComponent<RaceTracker>();
  trackerObject->AddComponent<RankedCars>();
  Row(trackerObject, "1", 2);
  // The list is filled in this frame, when both cars exist; it is indexed only once its size has
  // been confirmed.
  engine.Frame();
  ASSERT_EQ(static_cast<int>(tracker->cars.size()), GetParam().ranked);
  EXPECT_EQ(tracker->cars[0]->gameObject(), player);
  EXPECT_EQ(player->GetComponent<CarPosition>()->carCount, GetParam().ranked);
}

// The mode is compared with its case: mission, like the empty string, is no contest and ranks the
// player alone.
INSTANTIATE_TEST_SUITE_P(Modes, RankedByMode,
                         ::testing::Values(ModeCase{"Mission", 2}, ModeCase{"Multiplayer", 2},
                                           ModeCase{"TimeTrial", 1}, ModeCase{"", 1},
                                           ModeCase{"mission", 1}));

TEST_F(PositionTest, AloneThePlayerAlwaysLeads) {
  GameManager::GameType = GameManager::kTimeTrial;
  GameObject* player = Car("PlayerCar", "Player");
  // The player is 50 units from the row at the origin and the rival 5, so a ranked rival would
  // lead and the label would read 2.
  player->transform().localPosition = {0, 0, -50};
  GameObject* rival = Car("RivalCar", "Enemy");
  rival->transform().localPosition = {0, 0, -5};  // nearer the line, but not raced
  auto* label = engine.CreateObject("Position")->AddComponent<Label>();
  auto* display = player->AddComponent<PositionDisplay>();
  display->textUI = label;
  display->textEndingEnabled = false;
  GameObject* trackerObject = engine.CreateObject("Positions");
  trackerObject->AddComponent<RaceTracker>();
  trackerObject->AddComponent<RankedCars>();
  Row(trackerObject, "1", 1);
  engine.RunFrames(3);
  EXPECT_EQ(label->text, "1");
}

TEST_F(PositionTest, SettingUpWithoutAPlayerLogsAndRanksNobody) {
  // Only a contest looks for a rival as well, so this mode brings out both messages.
  GameManager::GameType = GameManager::kMission;
  GameObject* trackerObject = engine.CreateObject("Positions");
  auto* tracker = trackerObject->AddComponent<RaceTracker>();
  trackerObject->AddComponent<RankedCars>();
  std::size_t since = Log::NextLineNumber();
  engine.Frame();
  EXPECT_TRUE(tracker->cars.empty());
  EXPECT_EQ(Log::Count("RankedCars found no active car tagged Player", since), 1u);
  EXPECT_EQ(Log::Count("RankedCars found no active car tagged Enemy", since), 1u);
}

// ---- numbering the sensor rows

TEST_F(PositionTest, ARowTakesItsNumberFromItsNameAndJoinsTheTrackerInChildOrder) {
  GameObject* trackerObject = engine.CreateObject("Positions");
  auto* tracker = trackerObject->AddComponent<RaceTracker>();
  GameObject* row = Row(trackerObject, "7", 3);
  auto* data = row->GetComponent<GetSensorData>();
  // No frame has run: the row has joined the tracker during the add. Named 7, it gives its sensors
  // 7, with 6 and 8 as neighbours, stored as floats.
  ASSERT_EQ(tracker->sensors.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tracker->sensors[i]->gameObject(), row->child(i));
    EXPECT_EQ(tracker->sensors[i]->thisPosition, 7.0f);
    EXPECT_EQ(tracker->sensors[i]->lastPosition, 6.0f);
    EXPECT_EQ(tracker->sensors[i]->nextPosition, 8.0f);
    EXPECT_EQ(data->childs[i], &row->child(i)->transform());
  }
  EXPECT_EQ(data->ChildsGO.size(), 3u);
  EXPECT_EQ(data->Thisposition, 7.0f);
  EXPECT_EQ(data->lastposition, 6.0f);
  EXPECT_EQ(data->Nextposition, 8.0f);
}

TEST_F(PositionTest, ARowWhoseNameIsNoNumberIsRefused) {
  GameObject* trackerObject = engine.CreateObject("Positions");
  auto* tracker = trackerObject->AddComponent<RaceTracker>();
  std::size_t since = Log::NextLineNumber();
  // The whole name has to be a number: 3b is refused although it begins with one. A refused row
  // adds none of its two sensors.
  for (const char* name : {"Row 3", "3b", ""}) Row(trackerObject, name, 2);
  EXPECT_TRUE(tracker->sensors.empty());
  EXPECT_EQ(Log::Count("is not named by its number", since), 3u);
}

TEST_F(PositionTest, ARowOutsideATrackerIsNumberedButLogged) {
  GameObject* loose = engine.CreateObject("Loose");
  std::size_t since = Log::NextLineNumber();
  GameObject* row = Row(loose, "2", 1);
  // Unlike a bad name, a missing tracker costs only the log line; the sensors still get their
  // number.
  EXPECT_EQ(row->child(0)->GetComponent<PositionSensor>()->thisPosition, 2.0f);
  EXPECT_EQ(Log::Count("is not under an object with a RaceTracker", since), 1u);
}

// ---- the position display

struct OrdinalCase {
  int position;  // from 0
  const char* text;
};

class PositionText : public PositionTest, public ::testing::WithParamInterface<OrdinalCase> {};

TEST_P(PositionText, AddsTheEndingReadFromTheDecimalText) {
  GameObject* car = Car("Car", "Player");
  auto* label = engine.CreateObject("Position")->AddComponent<Label>();
  auto* display = car->AddComponent<PositionDisplay>();
  display->textUI = label;
  // Set by hand, since no tracker runs here; the label shows it plus one, so 21 is shown as 22.
  car->GetComponent<CarPosition>()->position = GetParam().position;
  engine.Frame();
  EXPECT_EQ(label->text, GetParam().text);
  // The display reads the flag anew, so turning the ending off shows in the next frame.
  display->textEndingEnabled = false;
  engine.Frame();
  EXPECT_EQ(label->text, std::to_string(GetParam().position + 1));
}

INSTANTIATE_TEST_SUITE_P(Endings, PositionText,
                         ::testing::Values(OrdinalCase{0, "1st"}, OrdinalCase{1, "2nd"},
                                           OrdinalCase{2, "3rd"}, OrdinalCase{3, "4th"},
                                           OrdinalCase{10, "11st"},  // the last digit comes first
                                           OrdinalCase{11, "12th"}, OrdinalCase{12, "13th"},
                                           OrdinalCase{21, "22nd"}, OrdinalCase{111, "112th"},
                                           OrdinalCase{122, "123rd"}));

TEST_F(PositionTest, APictureDisplayNeedsAPicturePerRankedCar) {
  GameObject* car = Car("Car", "Player");
  auto* image = engine.CreateObject("Picture")->AddComponent<Image>();
  auto* display = car->AddComponent<PositionDisplay>();
  display->index = PositionDisplayKind::Image;
  display->positionImage = image;
  // One picture for two ranked cars is refused even though the car is in place 0 and that picture
  // exists: the number of cars is checked, not the place.
  display->raceSprites = {Asset{"texture/first"}};
  auto* position = car->GetComponent<CarPosition>();
  position->carCount = 2;
  position->position = 0;
  std::size_t since = Log::NextLineNumber();
  engine.Frame();
  EXPECT_TRUE(image->texture.empty());
  EXPECT_EQ(Log::Count("fewer raceSprites than ranked cars", since), 1u);

  display->raceSprites.push_back(Asset{"texture/second"});
  // With a picture per car the place indexes the list directly, so 1 picks the second.
  position->position = 1;
  engine.Frame();
  EXPECT_EQ(image->texture.id, "texture/second");
}

TEST_F(PositionTest, ADisplayLooksForItsCarPositionAgainEveryFrame) {
  GameObject* car = engine.CreateObject("Car");
  auto* label = engine.CreateObject("Position")->AddComponent<Label>();
  car->AddComponent<PositionDisplay>()->textUI = label;
  std::size_t since = Log::NextLineNumber();
  // One line a frame: the failed lookup is neither remembered nor silenced, and a CarPosition
  // added later is picked up in the next frame.
  engine.RunFrames(2);
  EXPECT_EQ(Log::Count("has no CarPosition beside it", since), 2u);
  EXPECT_EQ(label->text, "");
  car->AddComponent<CarPosition>();
  engine.Frame();
  // A new CarPosition starts at place 0.
  EXPECT_EQ(label->text, "1st");
}

}  // namespace
}  // namespace cw
