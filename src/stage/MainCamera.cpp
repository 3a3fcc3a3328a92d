#include "stage/MainCamera.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "tutorial/TutorialManager.h"

namespace game {

namespace {
constexpr int kMusicOption = 2;
constexpr float kLowQualityScale = 0.7f;
constexpr int kFrameRate = 60;
}  // namespace

void MainCamera::Awake() {
  camera_ = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
  currentAspect = static_cast<float>(engine::Screen::Width()) /
                  static_cast<float>(std::max(1, engine::Screen::Height()));
  soundMgr = SoundManager::CheckInstance();
  if (soundMgr != nullptr) {
    if (auto* source = GetComponent<engine::AudioSource>()) soundMgr->SetBg(source);
    if (DataManager* data = DataManager::CheckInstance()) data->OptionUpdate(kMusicOption);
  }
  tutorialMgr = TutorialManager::CheckInstance();
}

void MainCamera::Start() {
  DeviceOperation();
}

void MainCamera::DeviceOperation() {
  engine::ScreenResolution device{engine::Screen::Width(), engine::Screen::Height(), 0};
  const DataManager* data = DataManager::CheckInstance();
  if (data != nullptr && data->_deviceResolution.width > 0 && data->_deviceResolution.height > 0) {
    device = data->_deviceResolution;
  }
  int width = device.width;
  int height = device.height;
  engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  if (data != nullptr && data->GetOptionData(3)) {
    width = static_cast<int>(static_cast<float>(width) * kLowQualityScale);
    height = static_cast<int>(static_cast<float>(height) * kLowQualityScale);
    engine::Log::Info("LowQuality Resolution : {} x {}", width, height);
    engine::Screen::SetSleepTimeout(engine::Screen::kSystemSetting);
  }
  engine::Screen::SetResolution(width, height, engine::Screen::FullScreen());
  currentAspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));

  if (engine::Camera* cam = camera_.Get()) {
    cam->SetOrthographic(true);
    const float a = cam->OrthographicSize();
    const float b = a * targetAspect / currentAspect;
    cam->SetOrthographicSize(b);
    clampMin -= a - b;
    clampMax += a - b;
    if (b > orthoSize) {
      clampMin = clampMax = FixedPosY;
      SetHeight(FixedPosY);
    }
  }
  engine::Screen::SetVSyncCount(0);
  engine::Screen::SetTargetFrameRate(kFrameRate);
}

float MainCamera::Height() const {
  return GetTransform().Position().y;
}

float MainCamera::Limit(float y) const {
  return std::max(clampMin, std::min(y, clampMax));
}

void MainCamera::SetHeight(float y) {
  engine::Vector3 p = GetTransform().Position();
  p.y = y;
  GetTransform().SetPosition(p);
}

engine::Vector3 MainCamera::WorldUnder(engine::Vector2 screenPoint) const {
  const engine::Camera* cam = camera_.Get();
  if (cam == nullptr) return {screenPoint.x, screenPoint.y, 0};
  return cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, cam->NearClipPlane()});
}

bool MainCamera::TutorialRunning() const {
  const TutorialManager* tutorial = tutorialMgr;
  if (tutorial == nullptr) tutorial = TutorialManager::CheckInstance();
  return tutorial != nullptr && tutorial->IsRunningTutorial();
}

void MainCamera::MoveCamera(float currentPosY) {
  const float h = Height();
  float next = currentPosY >= h ? h + kScriptedStep : h - kScriptedStep;
  if ((currentPosY >= h && next > currentPosY) || (currentPosY < h && next < currentPosY)) {
    next = currentPosY;
  }
  SetHeight(Limit(next));
}

void MainCamera::Update() {
  if (!isTouchEnabled || TutorialRunning()) {
    isMoving = false;
    inertiaTimer = 0;
    return;
  }
  if (!ReadTouch()) return;
  Fling();
}

bool MainCamera::ReadTouch() {
  if (engine::Input::TouchCount() == 0) return true;
  const engine::Touch touch = engine::Input::GetTouch(0);
  engine::EventSystem& events = engine::EventSystem::Current();
  const float now = static_cast<float>(GetWorld().GetClock().Time());
  switch (touch.phase) {
    case engine::TouchPhase::Began: {
      if (events.IsPointerOverGameObject(touch.fingerId)) {
        std::vector<engine::RaycastResult> hits = events.RaycastAll(touch.position);
        if (hits.empty() || hits.front().gameObject->Layer() != kInterObjLayer) {
          isMoveEnabled = false;
        }
      }
      isMoving = true;
      inertiaVelocity = {};
      initialWorldPosition = WorldUnder(touch.position);
      inertiaTimer = 0;
      break;
    }
    case engine::TouchPhase::Moved: {
      if (!isMoveEnabled || !isTouchEnabled || !isMoving) return false;
      lastMoveTime = now;
      inertiaVelocity = touch.deltaPosition;
      SetHeight(Limit(Height() + initialWorldPosition.y - WorldUnder(touch.position).y));
      break;
    }
    case engine::TouchPhase::Ended: {
      if (!events.IsPointerOverGameObject(touch.fingerId)) isMoveEnabled = true;
      isMoving = false;
      if (now - lastMoveTime > kFlingWindow) {
        inertiaVelocity = {};
      } else {
        inertiaTimer = inertiaDuration;
      }
      break;
    }
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      break;
  }
  return true;
}

void MainCamera::Fling() {
  if (isMoving || inertiaTimer <= 0) return;
  const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
  inertiaTimer -= dt;
  if (clampMin > clampMax) {
    inertiaTimer = 0;
    return;
  }
  const float next = Height() + (inertiaTimer / inertiaDuration) * inertiaVelocity.y * dt * -0.5f;
  SetHeight(std::clamp(next, clampMin, clampMax));
  const float k = std::clamp(dt / inertiaDuration, 0.0f, 1.0f);
  inertiaVelocity = inertiaVelocity * (1 - k);
}

}  // namespace game
