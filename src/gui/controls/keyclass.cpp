/*
 * Keeps each key's picture in step with its flags: every state change picks the picture from
 * baseKey and, on release, from selected.
 */
#include "gui/controls/keyclass.h"

#include "engine/core/vnglobals.h"

bool KeyClass::isBlack(int keyNumber)
{
    // The second modulo keeps negative numbers in 0..11: -1 becomes 11, a white key.
    switch (((keyNumber % 12) + 12) % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

// Leaves keyLeft and the three flags as they are; only type, size, top and picture are set.
void KeyClass::Init(int keyNumber)
{
    VNLogAction("KeyClass Method: Init");
    keyType = isBlack(keyNumber) ? 1 : 0;
    keyTop = 0;
    keyWidth = keyType == 1 ? 8 : 16;
    keyHeight = keyType == 1 ? 52 : 88;
    keyPicture = KeyPicture::Plain;
}

void KeyClass::PressKey()
{
    VNLogAction("KeyClass Method: PressKey");
    keyPicture = baseKey ? KeyPicture::BasePressed : KeyPicture::Pressed;
    pressed = true;
}

// The selected flag survives a press, so releasing a selected key brings its selected picture
// back.
void KeyClass::DepressKey()
{
    VNLogAction("KeyClass Method: DepressKey");
    if (baseKey)
        keyPicture = selected ? KeyPicture::BaseSelected : KeyPicture::Base;
    else
        keyPicture = selected ? KeyPicture::Selected : KeyPicture::Plain;
    pressed = false;
}

void KeyClass::MakeSelected()
{
    VNLogAction("KeyClass Method: MakeSelected");
    keyPicture = baseKey ? KeyPicture::BaseSelected : KeyPicture::Selected;
    selected = true;
}

void KeyClass::MakeDeselected()
{
    VNLogAction("KeyClass Method: MakeDeselected");
    keyPicture = baseKey ? KeyPicture::Base : KeyPicture::Plain;
    selected = false;
}
