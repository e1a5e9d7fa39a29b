#include "files/FileManager.h"
#include "framework/ServicePointers.h"
#include "framework/ServiceStartup.h"
#include "ini/optOptionsClass.h"
#include "ini/verVersionClass.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

// The application entry: the services bracket the folder-selection dialog, and the program ends
// when that dialog closes, without entering an event loop of its own.
int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // The services above the framework join the fixed start/stop sequence in their slots.
    const sv2::framework::UpperServices upper{&sv2::files::fmgFileManagerClass::Instance(),
                                              &sv2::ini::ProgramOptionsService(),
                                              &sv2::ini::ProgramVersionService()};
    sv2::framework::StartServices(upper);
    sv2::framework::gInstance = &app;

    {
        QDialog placeholder;
        placeholder.setWindowTitle(QStringLiteral("Sky Vane 2 Weapons Editor"));
        auto* layout = new QVBoxLayout(&placeholder);
        layout->addWidget(new QLabel(QStringLiteral("Sky Vane 2 Weapons Editor"), &placeholder));
        placeholder.resize(480, 200);
        placeholder.exec();
    }

    sv2::framework::StopServices(upper);
    return 0;
}
