#pragma once
// One key of the piano keyboard: its place in the strip, its three state flags and the picture
// its state shows.

// Which of the shared key pictures a key shows; black or white follows keyType.
enum class KeyPicture { Plain, Pressed, Selected, Base, BasePressed, BaseSelected };

class KeyClass {
public:
    int keyLeft = 0;
    int keyTop = 0;
    int keyWidth = 0;
    int keyHeight = 0;
    KeyPicture keyPicture = KeyPicture::Plain;
    bool baseKey = false;
    bool selected = false;
    bool pressed = false;
    int keyType = 0; // 1 black, 0 white

    void Init(int keyNumber);
    void PressKey();
    void DepressKey();
    void MakeSelected();
    void MakeDeselected();

    static bool isBlack(int keyNumber);
};
