/*
 * Builds shared front-end widgets from the basic ui helpers and gives them the menus' look. The
 * loading screen and the balance plate also get a component that refers to their own image or
 * text, so the scene code need not pass updates along. The loading screen takes its progress bar
 * from statBar, the same builder other scenes use for stats.
 */
#include "content/frontend/selection_ui.h"

#include "frontend/LoadScene.h"
#include "profile/CashUpdate.h"

namespace cc::frontend {

GameObject& loadingScreen(World& w) {
    GameObject& screen = ui::canvas(w, "LoadingScreen", 100);
    GameObject& back = ui::panel(w, "Panel", screen, {0, 0, 1920, 1080}, {0.02f, 0.03f, 0.06f, 1});
    ui::label(w, "Title", back, {0, 380, 1920, 120}, "LOADING", 72);
    Image& fill = statBar(w, "FillImage", back, {460, 560, 1000, 40}, {0.2f, 0.7f, 1, 1});
    auto& loader = screen.addComponent<LoadScene>();
    loader.FillImage = Ref<Image>(fill);
    loader.ProgressText =
        Ref<Text>(ui::label(w, "ProgressText", back, {0, 620, 1920, 80}, "0%", 44));
    // Hidden once the loader is wired; the caller gets the root to show later.
    screen.setActive(false);
    return screen;
}

Text& balance(World& w, GameObject& parent, Rect rect, bool coins) {
    GameObject& plate = ui::panel(w, coins ? "Coins" : "Gems", parent, rect, kPanel);
    plate.getComponent<Image>()->sprite = "RoundedPanel";
    GameObject& icon = ui::panel(w, "Icon", plate,
                                 {12, rect.height * 0.2f, rect.height * 0.6f, rect.height * 0.6f},
                                 coins ? kAccent : Color{0.35f, 0.85f, 1.0f, 1});
    icon.getComponent<Image>()->sprite = coins ? "coin" : "gem";
    // The plate's height is the left inset, which clears the icon: at height 100 the icon spans 12
    // to 72 and the text starts at 100.
    Text& t =
        ui::label(w, "Text", plate, {rect.height, 0, rect.width - rect.height - 12, rect.height},
                  "0", 40, TextAnchor::MiddleRight);
    auto& follow = plate.addComponent<CashUpdate>();
    (coins ? follow.CashText : follow.GemsText) = Ref<Text>(t);
    (coins ? follow.cash : follow.gems) = true;
    return t;
}

Image& statBar(World& w, const std::string& name, GameObject& parent, Rect rect, Color fill) {
    GameObject& groove = ui::panel(w, name + "Groove", parent, rect, {0.02f, 0.02f, 0.04f, 0.9f});
    // The bar always has the groove's full size. Its length shows through the fill amount, so
    // callers change that and not the rectangle.
    GameObject& bar = ui::panel(w, name, groove, {0, 0, rect.width, rect.height}, fill);
    Image& img = *bar.getComponent<Image>();
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.setFillAmount(0);
    img.raycastTarget = false;
    return img;
}

Button& menuButton(World& w, const std::string& name, GameObject& parent, Rect rect,
                   const std::string& caption, Behaviour* target, const std::string& operation,
                   Color color, OperationArg arg) {
    Button& b = ui::button(w, name, parent, rect, caption, target, operation, std::move(arg));
    Image& plate = *b.gameObject().getComponent<Image>();
    plate.color = color;
    plate.sprite = "RoundedButton";
    // Rich text is turned off so that angle brackets in a caption show as typed. A button with no
    // Caption child, or one without a Text, is left as it is.
    if (Transform* cap = b.transform().find("Caption"))
        if (auto* t = cap->gameObject().getComponent<Text>()) t->richText = false;
    return b;
}

}  // namespace cc::frontend
