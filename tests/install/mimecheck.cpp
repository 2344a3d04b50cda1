// Prints the MIME type the desktop's shared database gives each file named on the command line,
// one per line. Which database is read follows XDG_DATA_DIRS and XDG_DATA_HOME.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QMimeDatabase db;
    for (const QString& file : app.arguments().mid(1))
        out << db.mimeTypeForFile(file).name() << '\n';
    return 0;
}
