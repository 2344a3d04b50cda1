// Program entry. The application object takes over from here.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zelvarachord");
    QMainWindow window;
    window.setWindowTitle("Zelvarachord");
    window.show();
    return app.exec();
}
