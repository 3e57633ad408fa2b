#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel w("Trandor");
    w.setWindowTitle("Trandor");
    w.show();
    return app.exec();
}
