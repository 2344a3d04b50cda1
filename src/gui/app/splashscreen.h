#pragma once
// The About box: a 600 x 300 frameless window showing artwork drawn by our own code, the
// version text and the legal notice. Closes at the first mouse press, or at a key press (with
// Ctrl held, only Ctrl+W closes it). One instance at a time: instance() gives the open one or
// makes a new one.
#include <QWidget>

#include <functional>

class QLabel;

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kVersionText = "v1.8.7";
    // Three lines: the year and the product, the rights reserved, the web site without its scheme.
    static QString legalNotice(const QString& webSite);

    // The open About box, or a new one (shown at once).
    static SplashScreen* instance();
    static bool isOpen();

    // Run when the box opens (true) and closes (false); and to bring the menus up to date.
    static inline std::function<void(bool)> onShowing;
    static inline std::function<void()> updateMenus;

    void EnableURL() {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SplashScreen();
    ~SplashScreen() override;
    void closeBox();

    QWidget* m_canvas;
    QLabel* m_version;
    QLabel* m_notice;
    bool m_opened = false;
};
