/*
 * Turns the keys of one keyboard layout into a car sample of on/off values. The constructor looks
 * up one key code per action in the broker, falling back to the table of defaults, and keeps the
 * codes; readSample then asks the installed keyboard about each code. Bindings are read only in
 * the constructor, so a change in the broker reaches a new map, not an existing one.
 */
#include "media/input/wsInputKeyboardMap.h"

#include "core/broker/enBroker.h"
#include "media/input/wsInputKeyboard.h"
#include "platform/dinput/diTypes.h"

#include <string>

namespace
{
// Each layout's default keys, in the actions' order. The second player's
// keys share none with the first's, so two people drive two cars at one
// keyboard: letters right of the middle and a function key of their own.
constexpr std::array<int, kInputActionCount> kDefaultKeys[wsInputKeyboardMap::kLayouts] = {
    {diKey::A, diKey::Z, diKey::Left, diKey::Right, diKey::Up, diKey::Down, diKey::F1, diKey::Insert,
     diKey::Backspace, diKey::Up, diKey::H, -1, diKey::Space},
    {diKey::I, diKey::K, diKey::J, diKey::L, diKey::O, diKey::U, diKey::F2, diKey::M, diKey::B, diKey::O, diKey::N, -1,
     diKey::RightShift},
};
static_assert(kDefaultKeys[0].size() == static_cast<std::size_t>(wsInputAction::count));

constexpr const char* kSaveFile = "keys";
constexpr const char* kDirectInputSuffix = "/DirectInput";

std::string keyboardPart(int keyboard)
{
    if (keyboard == 0)
        return "Keyboard1/";
    if (keyboard == 1)
        return "Keyboard2/";
    // Any other index adds no keyboard part, so the path is "Controller/Car/" followed by the
    // action name alone.
    return {};
}

int readBinding(int keyboard, wsInputAction action)
{
    enBroker& broker = enBroker::instance();
    const std::string base = "Controller/Car/" + keyboardPart(keyboard) + inputActionName(action);
    enName path((base + kDirectInputSuffix).c_str());
    if (!broker.isDefined(path))
        path = enName(base.c_str());
    // At this point path is the plain one, so a missing binding is created there and not under the
    // /DirectInput path, which still wins when it is defined.
    if (!broker.isDefined(path))
    {
        // A default of -1 is stored too, so an action without a key is defined from then on.
        broker.setInt(path, wsInputKeyboardMap::defaultKey(keyboard, action));
        broker.setSaveFlag(path, true);
        broker.setSaveFile(path, enName(kSaveFile));
    }
    return broker.getInt(path);
}
} // namespace

wsInputKeyboardMap::wsInputKeyboardMap(int keyboard) : m_keyboard(keyboard)
{
    for (int action = 0; action < kInputActionCount; ++action)
        m_keys[static_cast<std::size_t>(action)] = readBinding(m_keyboard, static_cast<wsInputAction>(action));
}

int wsInputKeyboardMap::defaultKey(int keyboard, wsInputAction action)
{
    if (keyboard < 0 || keyboard >= kLayouts)
        return -1;
    return kDefaultKeys[keyboard][static_cast<std::size_t>(action)];
}

bool wsInputKeyboardMap::held(wsInputAction action) const
{
    // isKeyDown refuses codes outside 0 to 255, negative ones included.
    return wsInputKeyboard::isInstalledKeyDown(keyCode(action));
}

void wsInputKeyboardMap::readSample(wsInputCarSample& sample)
{
    sample.accelerator = held(wsInputAction::accelerator) ? 1.0f : 0.0f;
    sample.brake = held(wsInputAction::brake) ? 1.0f : 0.0f;
    const bool left = held(wsInputAction::turnLeft);
    const bool right = held(wsInputAction::turnRight);
    // Left alone gives -1, right alone 1, and both or neither 0.
    sample.steering = (left && !right) ? -1.0f : (right && !left) ? 1.0f : 0.0f;
    sample.fire = held(wsInputAction::fire);
    sample.gearUp = held(wsInputAction::gearUp);
    sample.gearDown = held(wsInputAction::gearDown);
    sample.handbrake = held(wsInputAction::handbrake);
    sample.pause = held(wsInputAction::pause);
    sample.changeView = held(wsInputAction::changeView);
    sample.gearUp2 = held(wsInputAction::gearUp2);
    sample.reset = held(wsInputAction::reset);
    sample.lookBack = held(wsInputAction::lookBack);
    // Called once every field is filled in, this step's accelerator and brake included.
    sample.brakeWins();
}
