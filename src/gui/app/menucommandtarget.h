#pragma once
// A window that takes menu commands while it is the front window: the bar runs its handler for
// a chosen item's name before the application object's, and lets it enable and rename items
// in every enabling pass while it is in front.
#include <QString>

class Menu;

class MenuCommandTarget {
public:
    virtual ~MenuCommandTarget() = default;
    // Runs this window's handler bound to the item name; false when it binds none.
    virtual bool runMenuHandler(const QString& itemName) = 0;
    // Enables, disables or renames items of the bar (auto-enabled ones included).
    virtual void enableMenuItems(Menu& bar) { (void)bar; }
};
