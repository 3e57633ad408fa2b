#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Rejestr Velmora");
#ifdef VELMORA_REDUCED
    QLabel w("Rejestr Velmora (wersja ograniczona)");
#else
    QLabel w("Rejestr Velmora");
#endif
    w.setWindowTitle("Rejestr Velmora");
    w.resize(640, 480);
    w.show();
    return app.exec();
}
