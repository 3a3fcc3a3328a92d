/*
 * Builds the options screen in code: the main panel with its toggles, buttons and labels, the
 * language list, and the pop-ups laid over them. BuildUIOption first registers the pictures and
 * the language row template that the parts load by name, then makes the parts in stacking order,
 * and last stores pointers to them in one UIOption component. The root and each pop-up are
 * switched off before their component is added, so a component wakes only after its fields are
 * set. The finished screen is returned inactive.
 */
#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/option/PopupOption.h"
#include "ui/option/UIAccountPrompt.h"
#include "ui/option/UIOption.h"

namespace game {
namespace {

using engine::Vector2;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;

constexpr Vector2 kPanelSize{960, 1500};
constexpr Vector2 kToggleSize{150, 150};
// Shared by btnLanguage and by the rows of the language list, so the two keep the same size.
constexpr Vector2 kLanguageButtonSize{360, 90};

// Must run before the first Toggle: the sprites that the toggles and the login button use are
// looked up by the names registered here.
void RegisterLooks() {
  using Kind = engine::SpriteShape::Kind;
  Palette::RegisterMark("UI/ui_img_settings_True", kToggleSize, Kind::RoundedRect,
                        Palette::kButtonGreen);
  Palette::RegisterMark("UI/ui_img_settings_False", kToggleSize, Kind::RoundedRect,
                        Palette::kButtonGray);
  Palette::RegisterMark("UI/Option/off", {110, 110}, Kind::Circle, {0.35f, 0.35f, 0.35f, 0.55f},
                        "\u2715");
  // The sign-in state of the login button: a light mint under its dark green text.
  Palette::RegisterMark(UIOption::kLoginSprite, {560, 110}, Kind::RoundedRect,
                        {0.80f, 0.94f, 0.87f, 1});
}

// One option toggle: its on/off picture (the button's own), the "off" mark as its first
// child picture, and the option's sign over both.
UIMenuButton* Toggle(engine::Transform& parent, std::string name, std::string_view glyph, float x) {
  engine::RectTransform* rect = ui::Node(parent, std::move(name), Place::Top(kToggleSize, 170, x));
  // Each toggle starts with the "True" picture, whatever the saved setting is; nothing in this
  // builder reads the options.
  rect->GetGameObject().AddComponent<engine::Image>()->SetSprite(
      engine::Assets::LoadSprite("UI/ui_img_settings_True"));
  ui::Icon(*rect, "off", "UI/Option/off", Place::Centre({110, 110}));
  ui::Label(*rect, "sign", glyph, Place::Fill(), Palette::kTitleSize, Palette::kTextOnButton, true);
  return rect->GetGameObject().AddComponent<UIMenuButton>();
}

// Makes one row of the language list. It serves as the builder of the registered template and is
// also called directly for the row that BuildUIOption puts in the list. The world is not needed
// because the row is made under the parent, and without a parent there is no row and the result is
// null.
engine::GameObject* BuildLanguageButton(engine::World& /*world*/, engine::Transform* parent) {
  if (parent == nullptr) return nullptr;
  engine::RectTransform* row = ui::Row(*parent, "btnLangeOption", kLanguageButtonSize);
  ui::ButtonFace(*row, "face", "", Place::Fill(6), Look::Blue);
  row->GetGameObject().AddComponent<UIMenuButton>();
  return &row->GetGameObject();
}

// A pop-up of the screen: a panel with its title, its text and its confirm button; the
// close (X) where the kind has one.
PopupOption* Popup(engine::Transform& parent, std::string name, PopupOptionType type, float height,
                   bool closeButton, bool cancelButton) {
  engine::Image* panel =
      ui::Panel(parent, std::move(name), Place::Centre({PopupOption::kWidth, height}));
  engine::Transform& at = panel->GetTransform();
  // Title and text start empty here; the component gets pointers to both below so that it can fill
  // them.
  engine::Text* title = ui::Label(at, "title", "", Place::Top({650, 70}, 24), Palette::kTitleSize,
                                  Palette::kText, true);
  engine::Text* sub = ui::Label(at, "subText", "", Place::Centre({650, 110}, {0, 10}));
  UIMenuButton* cancel = nullptr;
  UIMenuButton* confirm = nullptr;
  // Three button layouts: with cancel, two 300-wide buttons at -170 and 170, whose inner edges are
  // at -20 and 20 and so leave a gap of 40; without it, one 360-wide confirm button; for Post
  // without cancel, no button at all, and confirm stays null.
  if (cancelButton) {
    cancel = ui::Button(at, "buttonCancel", "", Place::Bottom({300, 90}, 24, -170), Look::Gray);
    confirm = ui::Button(at, "buttonConfirm", "", Place::Bottom({300, 90}, 24, 170));
  } else if (type != PopupOptionType::Post) {
    confirm = ui::Button(at, "buttonConfirm", "", Place::Bottom({360, 90}, 24));
  }
  UIMenuButton* close = closeButton ? ui::CloseButton(at) : nullptr;
  std::vector<engine::Ref<engine::GameObject>> extras;
  // Only the sign-in kind gets the reward note, a gem picture beside a text.
  if (type == PopupOptionType::Login) {
    engine::Image* note = ui::Inset(at, "rewardNote", Place::Centre({650, 200}, {0, -10}));
    ui::GemIcon(note->GetTransform(), Place::Left({70, 70}, 16));
    ui::Label(note->GetTransform(), "ment", "", Place::Left({540, 180}, 100), Palette::kSmallSize);
    // Extra parts travel in this list to espObjects; for the other kinds it stays empty.
    extras.emplace_back(&note->GetGameObject());
    // The sign-in pop-up has its whole middle for the note: its line moves up.
    sub->GetGameObject().SetActive(false);
  }
  // Woken when first shown, with its parts set.
  panel->GetGameObject().SetActive(false);
  auto* popup = panel->GetGameObject().AddComponent<PopupOption>();
  popup->type = type;
  popup->title = title;
  popup->subText = sub;
  // cancel, confirm and close are stored as they are, null included: a Quality pop-up has no close
  // button, a Post pop-up neither cancel nor confirm.
  popup->buttonCancel = cancel;
  popup->buttonConfirm = confirm;
  popup->buttonClose = close;
  popup->espObjects = std::move(extras);
  return popup;
}

}  // namespace

// Makes the whole screen under the given parent and returns its component. The order of creation
// matters twice: looks and template before the parts, and the main panel before the backdrop and
// the pop-ups that must lie over it. The caller has to activate the object to show the screen.
UIOption* BuildUIOption(engine::Transform& screens) {
  RegisterLooks();
  // The template is registered by name once, so building the screen a second time skips this step.
  if (!engine::Assets::HasTemplate(UIOption::kLanguageButtonTemplate)) {
    engine::Assets::RegisterTemplate<StageTemplates::Builder>(
        std::string(UIOption::kLanguageButtonTemplate), BuildLanguageButton);
  }
  engine::RectTransform* root = ui::Node(screens, "UIOption");
  ui::Dim(*root);
  engine::Image* panel = ui::Panel(*root, "pn", Place::Centre(kPanelSize));
  engine::Transform& at = panel->GetTransform();
  // This title and the video button read their text during the build, so they carry the language
  // in force at that moment; most other labels start empty.
  engine::Text* title = ui::Header(at, LanguageData::LoadStr("settings"));
  UIMenuButton* close = ui::CloseButton(at, "btnClose");

  // Vibration, effect sounds, music, low quality, push notifications.
  UIMenuButton* vibe = Toggle(at, "opVibe", "\u2248", -360);
  UIMenuButton* eft = Toggle(at, "opEft", "\u266A", -180);
  UIMenuButton* sound = Toggle(at, "opSound", "\u266B", 0);
  UIMenuButton* quality = Toggle(at, "opQuality", "\u25D0", 180);
  UIMenuButton* push = Toggle(at, "opPush", "!", 360);

  engine::Text* languageLabel = ui::Label(at, "language", "", Place::Top({360, 90}, 380, -230),
                                          Palette::kBodySize, Palette::kText, true);
  UIMenuButton* languageButton =
      ui::Button(at, "btnLanguage", "", Place::Top(kLanguageButtonSize, 380, 200), Look::Blue);

  engine::Image* idBox = ui::Inset(at, "uIdBox", Place::Top({860, 100}, 520));
  // A placeholder until the component, which gets this label as uId, writes another text.
  engine::Text* id = ui::Label(idBox->GetTransform(), "uId", "UID: Guest",
                               Place::Left({640, 90}, 24), Palette::kSmallSize);
  id->SetAlignment(engine::Text::Alignment::Left);
  // The id line's own button copies the id.
  ui::Button(id->GetTransform(), "copy", "ID", Place{{-10, 0}, {150, 70}, {1, 0.5f}, {1, 0.5f}},
             Look::Yellow);

  UIMenuButton* save = ui::Button(at, "btnSave", "", Place::Top({400, 110}, 660, -220));
  UIMenuButton* load = ui::Button(at, "btnLoad", "", Place::Top({400, 110}, 660, 220), Look::Blue);
  engine::Text* saveNote =
      ui::Label(at, "saveText", "", Place::Top({860, 60}, 780), Palette::kSmallSize);
  UIMenuButton* login = ui::Button(at, "btnLogin", "", Place::Top({560, 110}, 870));
  UIMenuButton* contact =
      ui::Button(at, "btnContact", "", Place::Top({400, 110}, 1020, -220), Look::Yellow);
  UIMenuButton* video = ui::Button(at, "trdYoutube", LanguageData::LoadStr("youtube_btn"),
                                   Place::Top({400, 110}, 1020, 220), Look::Red);
  UIMenuButton* post = ui::Button(at, "btnPost", "", Place::Top({400, 110}, 1160), Look::Blue);
  // Starts hidden; the component can still reach it through btnPost.
  post->GetGameObject().SetActive(false);
  engine::Text* versionLabel =
      ui::Label(at, "version", "", Place::Bottom({860, 60}, 30), Palette::kSmallSize);

  // The language list opens over the rows under its button.
  engine::Image* languages = ui::Panel(at, "languagePanel", Place::Top({420, 520}, 480, 200));
  // The panel starts at 480, just under the language button, which ends at 380 + 90 = 470. With
  // its height of 520 it reaches 1000 and so lies over the id box, the save and load row with its
  // note, and the login button. It is made after them for that reason.
  ui::List list = ui::ListView(languages->GetTransform(), "list", Place::Fill(20));
  // One row is placed in the list as a pattern and hidden; the component receives it as
  // btnLangeOption.
  engine::GameObject* templ = BuildLanguageButton(panel->GetWorld(), list.content);
  templ->SetActive(false);
  languages->GetGameObject().SetActive(false);

  // A second dimming layer, made after the main panel and before the pop-ups, so it covers the
  // panel but not them. All pop-ups share it through bg, and it starts hidden because they do.
  engine::Image* backdrop = ui::Dim(*root);
  // The only pop-up here with a cancel button and without a close button; the others have it the
  // other way round. The trailing underscore keeps the name apart from the quality toggle above.
  PopupOption* quality_ = Popup(*root, "popupQuality", PopupOptionType::Quality, 330, false, true);
  PopupOption* loginPopup =
      Popup(*root, "popupLogin", PopupOptionType::Login, PopupOption::kTallHeight, true, false);
  PopupOption* savePopup = Popup(*root, "popupSave", PopupOptionType::Save, 330, true, false);
  PopupOption* loadPopup = Popup(*root, "popupLoad", PopupOptionType::Load, 330, true, false);
  PopupOption* postPopup = Popup(*root, "popupPost", PopupOptionType::Post, 330, true, false);
  // Its kind is LoginAlert although the field is popupContact; anything that depends on the kind
  // must go by the former.
  PopupOption* contactPopup =
      Popup(*root, "popupContact", PopupOptionType::LoginAlert, 330, true, false);
  backdrop->GetGameObject().SetActive(false);
  // Over the sign-in pop-up, which asks for it.
  BuildUIAccountPrompt(*root);

  // Switched off before the component is added, so that it does not wake while the fields assigned
  // below are still empty.
  root->GetGameObject().SetActive(false);
  auto* option = root->GetGameObject().AddComponent<UIOption>();
  option->btnLanguage = languageButton;
  option->btnContact = contact;
  option->btnSave = save;
  option->btnLoad = load;
  option->btnLogin = login;
  option->btnPost = post;
  option->btnClose = close;
  option->opVibe = vibe;
  option->opEft = eft;
  option->opSound = sound;
  option->opPush = push;
  option->opQuality = quality;
  option->trdYoutube = video;
  option->title = title;
  option->language = languageLabel;
  option->uId = id;
  option->saveText = saveNote;
  option->version = versionLabel;
  option->bg = &backdrop->GetGameObject();
  option->popupQuality = quality_;
  option->popupLogin = loginPopup;
  option->popupSave = savePopup;
  option->popupLoad = loadPopup;
  option->popupPost = postPopup;
  option->popupContact = contactPopup;
  option->languagePanel = &languages->GetGameObject();
  // The hidden pattern row inside the list, not the button that is stored in btnLanguage.
  option->btnLangeOption = templ;
  return option;
}

}  // namespace game
