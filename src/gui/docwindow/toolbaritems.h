#pragma once
// The document window's toolbar items: command buttons with caption, picture and help tags,
// and the platform's standard items (spaces), chosen by a kind number.
#include <QAction>

#include "gui/controls/picture.h"

#include <filesystem>
#include <string>

// A picture by file name from the resources folder, else the program's own artwork of that
// name; null (and a log line) when there is neither.
Picture resourcePicture(const std::filesystem::path& resources, const std::string& name);

class ToolbarItem : public QAction {
    Q_OBJECT
public:
    ToolbarItem(const QString& caption, bool enabled, QObject* parent);

    QString HelpTag;
    QString HelpTagLong;

    // Gives the item its picture: the file of that name in the resources folder when it can be
    // read, else the program's own artwork of that name. With neither, the item has no picture
    // and a log line says so; false then.
    bool setPicture(const std::filesystem::path& resources, const std::string& name);

signals:
    void Open();
    void Action();
};

class StandardToolbarItem : public QAction {
    Q_OBJECT
public:
    StandardToolbarItem(int type, QObject* parent);
    int Type() const { return m_type; }
    QString IdentifierOther;

private:
    int m_type;
};
