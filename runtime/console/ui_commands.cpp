// Console commands that act on and check UI controls.
#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/ui.h"
#include "runtime/console/console.h"

namespace cc {

namespace {

// Why a button would not take a click now; empty when it would.
std::string whyNotClickable(const Button& b) {
    // The first reason that applies is the one reported. The button's own flags come before
    // isInteractable(), so when that last test fails the cause is put down to a canvas group.
    if (!b.gameObject().activeInHierarchy()) return "inactive";
    if (!b.enabled()) return "disabled";
    if (!b.interactable) return "not interactable";
    if (!b.isInteractable()) return "blocked by a canvas group";
    return {};
}

// Shared by click, press and release. A null return comes with the result to hand back in err, so
// callers return err at once.
Button* buttonAt(Console& c, const CommandLine& l, CommandResult& err) {
    if (l.args.size() != 1) {
        // The command's name is taken from the typed line, so "press A B" answers "usage: press
        // PATH". With no space in the line, find gives npos and substr keeps the whole text.
        err = CommandResult::bad("usage: " + l.text.substr(0, l.text.find(' ')) + " PATH");
        return nullptr;
    }
    GameObject* o = c.object(l.args[0], err);
    if (!o) return nullptr;
    Button* b = o->getComponent<Button>();
    if (!b) err = CommandResult::bad(o->path() + " has no button");
    return b;
}

CommandResult clickCommand(Console& c, const CommandLine& l) {
    CommandResult err;
    Button* b = buttonAt(c, l, err);
    if (!b) return err;
    // A button that cannot be clicked is a failed expectation, not a bad command: the path was
    // right but the state of the UI was not.
    if (std::string why = whyNotClickable(*b); !why.empty())
        return CommandResult::failed("expected " + b->gameObject().path() + " clickable, got " +
                                     why);
    b->click();
    return CommandResult::ok();
}

// Types into a text field as a player would: focus, replace the text, end the edit.
CommandResult typeCommand(Console& c, const CommandLine& l) {
    // TEXT may be left out, in which case an empty string is typed after the field has been
    // cleared. Text with spaces has to arrive as one argument, since more than two are refused.
    if (l.args.empty() || l.args.size() > 2) return CommandResult::bad("usage: type PATH [TEXT]");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    InputField* f = o->getComponent<InputField>();
    if (!f) return CommandResult::bad(o->path() + " has no text field");
    if (!f->isInteractable())
        return CommandResult::failed("expected " + o->path() + " to take typing, got inactive");
    f->focus();
    f->setText({});
    f->type(l.args.size() == 2 ? l.args[1] : std::string());
    f->endEdit();
    return CommandResult::ok();
}

// Drags a slider to a value, as a player would: its change listeners run.
CommandResult slideCommand(Console& c, const CommandLine& l) {
    float value = 0;
    // The number is parsed before the object is looked up, so a bad value gives the usage text
    // even when the path is wrong too. No range is checked here; the slider is handed the value as
    // typed.
    if (l.args.size() != 2 || !parseFinite(l.args[1], value))
        return CommandResult::bad("usage: slide PATH VALUE");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    Slider* s = o->getComponent<Slider>();
    if (!s) return CommandResult::bad(o->path() + " has no slider");
    if (!s->isInteractable())
        return CommandResult::failed("expected " + o->path() + " to take a drag, got inactive");
    s->setValue(value);
    return CommandResult::ok();
}

CommandResult pressCommand(Console& c, const CommandLine& l) {
    CommandResult err;
    Button* b = buttonAt(c, l, err);
    if (!b) return err;
    // This asks for less than click does: an active object and a button that receives the pointer.
    // whyNotClickable only supplies the wording of the failure.
    if (!b->gameObject().activeInHierarchy() || !b->receivesPointer())
        return CommandResult::failed("expected " + b->gameObject().path() +
                                     " to take the pointer, got " + whyNotClickable(*b));
    // The button is left held when the command returns, so a script can let time pass before it
    // sends release.
    b->pointerDown();
    return CommandResult::ok();
}

// Unlike press, this makes no check of the button's state, so a button that was hidden or disabled
// while held can still be let go.
CommandResult releaseCommand(Console& c, const CommandLine& l) {
    CommandResult err;
    Button* b = buttonAt(c, l, err);
    if (!b) return err;
    b->pointerUp();
    return CommandResult::ok();
}

// The text an object shows, from whichever text component it has.
bool shownText(const GameObject& o, std::string& out) {
    // The order decides when an object has several of these: Text wins over TextMesh, and both win
    // over InputField. Each return uses the comma operator to assign and then yield true; out is
    // untouched when none is found.
    if (auto* t = o.getComponent<Text>()) return out = t->text, true;
    if (auto* t = o.getComponent<TextMesh>()) return out = t->text, true;
    if (auto* f = o.getComponent<InputField>()) return out = f->text(), true;
    return false;
}

CommandResult expectText(Console& c, const CommandLine& l) {
    if (l.args.size() < 2) return CommandResult::bad("usage: expect text PATH TEXT");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    std::string got;
    if (!shownText(*o, got)) return CommandResult::bad(o->path() + " shows no text");
    // The wanted text is taken from the second argument onwards, so it may run over several
    // arguments. The comparison is exact, including case and spaces.
    const std::string want = l.rest(1);
    if (got == want) return CommandResult::ok();
    return CommandResult::failed("expected text \"" + want + "\" on " + o->path() + ", got \"" +
                                 got + "\"");
}

CommandResult expectFill(Console& c, const CommandLine& l) {
    if (l.args.size() != 2) return CommandResult::bad("usage: expect fill PATH VALUE");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    Image* img = o->getComponent<Image>();
    if (!img) return CommandResult::bad(o->path() + " has no image");
    float want = 0;
    const std::string& a = l.args[1];
    if (!parseFinite(a, want)) return CommandResult::bad("not a number: " + a);
    // The fill is a float, so it is compared with a margin of 0.001: a wanted 0.5 accepts 0.5004
    // but not 0.502.
    if (std::abs(img->fillAmount() - want) < 1e-3f) return CommandResult::ok();
    return CommandResult::failed("expected fill " + l.args[1] + " on " + o->path() + ", got " +
                                 std::to_string(img->fillAmount()));
}

}  // namespace

// The handlers have internal linkage, so a console gets them only through this call. Commands and
// expectations are registered by separate calls.
void registerUiCommands(Console& c) {
    c.registerCommand("click", "click PATH", clickCommand);
    c.registerCommand("press", "press PATH", pressCommand);
    c.registerCommand("type", "type PATH [TEXT]", typeCommand);
    c.registerCommand("slide", "slide PATH VALUE", slideCommand);
    c.registerCommand("release", "release PATH", releaseCommand);
    c.registerExpectation("text", "expect text PATH TEXT", expectText);
    c.registerExpectation("fill", "expect fill PATH VALUE", expectFill);
}

}  // namespace cc
