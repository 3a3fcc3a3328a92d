#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasRaycastFilter.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputDriver.h"
#include "engine/PointerHandlers.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {

// Journals every pointer event it takes as "tag:event".
class Handler : public Behaviour,
                public PointerDownHandler,
                public PointerUpHandler,
                public PointerClickHandler,
                public PointerExitHandler,
                public BeginDragHandler,
                public DragHandler,
                public EndDragHandler {
 public:
  Handler(Journal& j, std::string tag) : journal(j), tag_(std::move(tag)) {}
  Journal& journal;
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin-drag"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end-drag"); }

 private:
  void Note(const char* what) { journal.push_back(tag_ + ":" + what); }
  std::string tag_;
};

// A button's share: down, up, click and exit, no drags.
class Tapper : public Behaviour,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerExitHandler {
 public:
  Tapper(Journal& j, std::string tag) : journal(j), tag_(std::move(tag)) {}
  Journal& journal;
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }

 private:
  void Note(const char* what) { journal.push_back(tag_ + ":" + what); }
  std::string tag_;
};

// Takes only the clicks it is given.
class ClickOnly : public Behaviour, public PointerClickHandler {
 public:
  explicit ClickOnly(Journal& j, std::string tag) : journal(j), tag_(std::move(tag)) {}
  void OnPointerClick(PointerEventData&) override { journal.push_back(tag_ + ":click"); }
  Journal& journal;
  std::string tag_;
};

// The overlay's filter: takes every touch outside the hole, none inside.
class Hole : public Behaviour, public CanvasRaycastFilter {
 public:
  explicit Hole(Rect r) : hole(r) {}
  Rect hole;
  bool IsRaycastLocationValid(Vector2 p, const Camera*) override { return !hole.Contains(p); }
};

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetResolution(1080, 1920, true); }

  World world;
  Journal journal;
  InputDriver driver{world};
  Canvas* canvas = MakeCanvas("Canvas", 0);

  Canvas* MakeCanvas(const char* name, int order) {
    auto* go = world.CreateGameObjectWith<RectTransform>(name);
    auto* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(order);
    return c;
  }
  // An image of the given size centred on a screen point.
  Image* MakeImage(const char* name, Component* parent, Vector2 center, Vector2 size) {
    auto* go = world.CreateGameObjectWith<RectTransform>(name, &parent->GetTransform());
    auto* rt = static_cast<RectTransform*>(&go->GetTransform());
    rt->SetSizeDelta(size);
    rt->SetPosition(center);
    return go->AddComponent<Image>();
  }
  Tapper* Handle(Component* c, const char* tag) {
    return c->GetGameObject().AddComponent<Tapper>(journal, tag);
  }
};

}  // namespace

TEST_F(EventSystemTest, ATapReachesTheTopMostRaycastTargetOnly) {
  Image* back = MakeImage("back", canvas, {540, 960}, {600, 600});
  Image* front = MakeImage("front", canvas, {540, 960}, {200, 200});
  Handle(back, "back");
  Handle(front, "front");

  driver.Tap({540, 960});
  EXPECT_EQ(journal, (Journal{"front:down", "front:up", "front:click", "front:exit"}));
  journal.clear();
  driver.Tap({300, 960});  // outside the front image
  EXPECT_EQ(journal, (Journal{"back:down", "back:up", "back:click", "back:exit"}));

  // A graphic that takes no touches lets them through; so does a hidden one.
  front->SetRaycastTarget(false);
  journal.clear();
  driver.Tap({540, 960});
  EXPECT_EQ(journal.front(), "back:down");
  front->SetRaycastTarget(true);
  front->GetGameObject().SetActive(false);
  journal.clear();
  driver.Tap({540, 960});
  EXPECT_EQ(journal.front(), "back:down");
}

TEST_F(EventSystemTest, ACanvasWithAHigherSortingOrderIsOnTopWhateverTheTreeOrder) {
  Canvas* popup = MakeCanvas("Popup", 10);
  Image* later = MakeImage("hud", canvas, {540, 960}, {200, 200});
  Image* onTop = MakeImage("popup", popup, {540, 960}, {200, 200});
  popup->GetTransform().SetAsFirstSibling();
  Handle(later, "hud");
  Handle(onTop, "popup");

  // A nested canvas that overrides sorting draws in its own block.
  auto* nested = world.CreateGameObjectWith<RectTransform>("nested", &canvas->GetTransform());
  Canvas* nestedCanvas = nested->AddComponent<Canvas>();
  Image* raised = MakeImage("raised", nestedCanvas, {540, 960}, {50, 50});
  Handle(raised, "raised");

  driver.Tap({540, 960});
  EXPECT_EQ(journal.front(), "popup:down");
  nestedCanvas->SetOverrideSorting(true);
  nestedCanvas->SetSortingOrder(20);
  journal.clear();
  driver.Tap({540, 960});
  EXPECT_EQ(journal.front(), "raised:down");
}

TEST_F(EventSystemTest, ARaycastFilterLetsTouchesThroughItsHoleOnly) {
  Image* button = MakeImage("button", canvas, {540, 960}, {200, 100});
  Image* overlay = MakeImage("overlay", canvas, {540, 960}, {1080, 1920});
  Handle(button, "button");
  auto* overlayTaps = overlay->GetGameObject().AddComponent<ClickOnly>(journal, "overlay");
  auto* hole = overlay->GetGameObject().AddComponent<Hole>(Rect{440, 910, 200, 100});

  driver.Tap({540, 960});
  EXPECT_EQ(journal, (Journal{"button:down", "button:up", "button:click", "button:exit"}));
  journal.clear();
  driver.Tap({540, 1100});  // outside the hole
  EXPECT_EQ(journal, (Journal{"overlay:click"}));
  journal.clear();
  hole->SetEnabled(false);  // a filter that is off takes part no more
  driver.Tap({540, 960});
  EXPECT_EQ(journal, (Journal{"overlay:click"}));
  (void)overlayTaps;
}

TEST_F(EventSystemTest, PressAndHoldClicksAndPressAndLeaveDoesNot) {
  Image* button = MakeImage("button", canvas, {540, 960}, {200, 100});
  Handle(button, "button");
  driver.PressAndHold({540, 960}, 0.5);
  EXPECT_EQ(journal, (Journal{"button:down", "button:up", "button:click", "button:exit"}));
  journal.clear();
  driver.PressAndLeave({540, 960}, {540, 1500});
  EXPECT_EQ(journal, (Journal{"button:down", "button:exit", "button:up"}));
  journal.clear();
  // Down on the button, up elsewhere but back over it: still a click.
  driver.Down({540, 960});
  driver.MoveTo({545, 962});
  driver.Up();
  EXPECT_EQ(journal.back(), "button:exit");
  EXPECT_NE(std::find(journal.begin(), journal.end(), "button:click"), journal.end());
}

TEST_F(EventSystemTest, EventsGoToTheFirstHandlerUpTheHierarchy) {
  Image* panel = MakeImage("panel", canvas, {540, 960}, {600, 600});
  Image* icon = MakeImage("icon", panel, {540, 960}, {100, 100});
  Handle(panel, "panel");
  auto* clicks = icon->GetGameObject().AddComponent<ClickOnly>(journal, "icon");
  // The icon takes only clicks: down and up go up to the panel, the click stays on the icon.
  driver.Tap({540, 960});
  EXPECT_EQ(journal, (Journal{"panel:down", "panel:up", "panel:exit"}));
  clicks->SetEnabled(false);
  journal.clear();
  driver.Tap({540, 960});
  EXPECT_EQ(journal, (Journal{"panel:down", "panel:up", "panel:click", "panel:exit"}));
}

TEST_F(EventSystemTest, ADragPastTheThresholdGoesToTheDragHandlerAndCancelsTheClick) {
  Image* list = MakeImage("list", canvas, {540, 960}, {600, 600});
  Image* cell = MakeImage("cell", list, {540, 960}, {100, 100});
  list->GetGameObject().AddComponent<Handler>(journal, "list");
  Handle(cell, "cell");
  driver.Drag({540, 960}, {540, 1060}, 4);
  // The finger leaves the cell halfway (it is 100 high), and the list when it lifts.
  EXPECT_EQ(journal,
            (Journal{"cell:down", "list:begin-drag", "cell:up", "list:drag", "list:drag",
                     "cell:exit", "list:drag", "list:drag", "list:end-drag", "list:exit"}));
  journal.clear();
  driver.Drag({540, 960}, {545, 960}, 2);  // under the threshold: a tap after all
  EXPECT_EQ(journal, (Journal{"cell:down", "cell:up", "cell:click", "cell:exit", "list:exit"}));

  // The drag handler itself pressed: it keeps the press through the drag, and gets its up at
  // the end, without a click.
  journal.clear();
  driver.Drag({300, 700}, {300, 900}, 2);
  EXPECT_EQ(journal, (Journal{"list:down", "list:begin-drag", "list:drag", "list:drag", "list:up",
                              "list:end-drag", "list:exit"}));
}

TEST_F(EventSystemTest, WorldCollidersTakeTouchesNoGraphicTookAndTheHigherSpriteWins) {
  auto* cameraObject = world.CreateGameObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographicSize(9.6f);  // 100 pixels a unit
  auto makeSprite = [&](const char* name, int order) {
    auto* go = world.CreateGameObject(name);
    go->AddComponent<SpriteRenderer>()->SetSortingOrder(order);
    go->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    go->AddComponent<Handler>(journal, name);
    return go;
  };
  makeSprite("low", -2000);
  GameObject* high = makeSprite("high", -1000);
  EventSystem& events = EventSystem::Current();

  driver.Down({540, 960});
  EXPECT_FALSE(events.IsPointerOverGameObject(0));
  driver.Up();
  EXPECT_EQ(journal, (Journal{"high:down", "high:up", "high:click", "high:exit"}));

  // A graphic over the world takes the touch first and counts as "over UI".
  Image* hud = MakeImage("hud", canvas, {540, 960}, {100, 100});
  Handle(hud, "hud");
  journal.clear();
  driver.Down({540, 960});
  EXPECT_TRUE(events.IsPointerOverGameObject(0));
  EXPECT_TRUE(events.IsPointerOverGameObject());
  auto hits = events.RaycastAll({540, 960});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_TRUE(hits[0].isUI);
  EXPECT_EQ(hits[1].gameObject, high);
  driver.Up();
  EXPECT_TRUE(events.IsPointerOverGameObject(0));  // still so in the frame it lifted
  EXPECT_EQ(journal.front(), "hud:down");
  world.Tick();
  EXPECT_FALSE(events.IsPointerOverGameObject(0));

  // The camera sees only the layers it draws.
  hud->GetGameObject().SetActive(false);
  camera->SetCullingMask(LayerMask::GetMask({"UI"}));
  EXPECT_TRUE(events.RaycastAll({540, 960}).empty());
}

TEST_F(EventSystemTest, TouchesAndTheBackKeyAreSeenByUpdateInTheirFrame) {
  struct Watcher : Behaviour {
    std::vector<Touch> seen;
    bool back = false;
    void Update() override {
      if (Input::TouchCount() > 0) seen.push_back(Input::GetTouch(0));
      back = back || Input::GetKeyDown(KeyCode::Escape);
    }
  };
  auto* w = world.CreateGameObject("watcher")->AddComponent<Watcher>();
  driver.Down({100, 100});
  driver.MoveTo({130, 90});
  driver.Hold();
  driver.Up();
  world.Tick();
  ASSERT_EQ(w->seen.size(), 4u);
  EXPECT_EQ(w->seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(w->seen[1].phase, TouchPhase::Moved);
  EXPECT_EQ(w->seen[1].deltaPosition, (Vector2{30, -10}));
  EXPECT_EQ(w->seen[2].phase, TouchPhase::Stationary);
  EXPECT_EQ(w->seen[2].deltaPosition, Vector2::Zero());
  EXPECT_EQ(w->seen[3].phase, TouchPhase::Ended);
  EXPECT_EQ(w->seen[3].position, (Vector2{130, 90}));
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

  EXPECT_FALSE(w->back);
  driver.Back();
  EXPECT_TRUE(w->back);
  w->back = false;
  world.Tick();
  EXPECT_FALSE(w->back);
}
