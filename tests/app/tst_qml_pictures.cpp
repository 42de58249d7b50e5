#include <QtQuickTest>

#include "app/StartupMemory.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

// The pictures are drawn the way the program draws them: once on screen, their decoded copies
// are let go of.
class PicturesSetup : public QObject
{
    Q_OBJECT
public:
    PicturesSetup() { StartupMemory::dropDecodedPictures(); }

public slots:
    void applicationAvailable()
    {
        TandryTest::makePrivateProfile();
        tandryInitResources();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_pictures, PicturesSetup)

#include "tst_qml_pictures.moc"
