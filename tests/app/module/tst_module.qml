import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "Module"
        when: windowShown

        function test_mainLoadsFromModule() {
            const component = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml")
            compare(component.status, Component.Ready, component.errorString())
            const window = component.createObject(null, { visible: false })
            verify(window !== null)
            window.destroy()
        }

        function test_moduleImportsByName() {
            const object = Qt.createQmlObject("import TandryPlanner\nMain { visible: false }", root)
            verify(object !== null)
            object.destroy()
        }
    }
}
