#include <QtQuickTest>

#include "app/StartupMemory.h"
#include "tests/common/QmlTestSetup.h"

// The pictures are drawn the way the program draws them: once on screen, their decoded copies
// are let go of.
class PicturesSetup : public TandryTest::QmlTestSetup
{
public:
    PicturesSetup()
        : QmlTestSetup(Fakes::None)
    {
        StartupMemory::dropDecodedPictures();
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_pictures, PicturesSetup)
