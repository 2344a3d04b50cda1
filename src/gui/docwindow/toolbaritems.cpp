/*
 * Builds the toolbar's actions and finds their pictures. A picture is looked for in the resources
 * folder first and then in the bundled artwork, and setPicture turns the result into the action's
 * icon.
 */
#include "gui/docwindow/toolbaritems.h"

#include "engine/core/vnglobals.h"
#include "gui/controls/bundlepictures.h"

#include <QIcon>
#include <QPixmap>

ToolbarItem::ToolbarItem(const QString& caption, bool enabled, QObject* parent) : QAction(caption, parent)
{
    setEnabled(enabled);
    // Signal is joined to signal, so listeners of Action hear each trigger; the checked flag that
    // triggered carries is dropped.
    connect(this, &QAction::triggered, this, &ToolbarItem::Action);
}

Picture resourcePicture(const std::filesystem::path& resources, const std::string& name)
{
    Picture picture;
    if (!resources.empty())
        picture = PNGu::OpenAsPictureWithMask((resources / name).string(), 0.0f);
    if (!picture || picture->isNull())
        picture = bundlePicture(name);
    if (!picture || picture->isNull()) {
        VNLogAction("SFDocWindow: picture not loaded: " + name);
        return nullptr;
    }
    return picture;
}

bool ToolbarItem::setPicture(const std::filesystem::path& resources, const std::string& name)
{
    const Picture picture = resourcePicture(resources, name);
    if (!picture) {
        // Clears an earlier icon too, so a failed load never leaves the previous picture showing.
        setIcon(QIcon());
        return false;
    }
    setIcon(QIcon(QPixmap::fromImage(*picture)));
    return true;
}

StandardToolbarItem::StandardToolbarItem(int type, QObject* parent) : QAction(parent), m_type(type)
{
    setSeparator(true);
}
