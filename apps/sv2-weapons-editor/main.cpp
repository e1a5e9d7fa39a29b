#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("Sky Vane 2 Weapons Editor"));
    placeholder.setWindowTitle(QStringLiteral("Sky Vane 2 Weapons Editor"));
    placeholder.resize(480, 200);
    placeholder.show();
    return app.exec();
}
