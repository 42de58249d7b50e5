# The QML module "TandryPlanner" 1.0. The qmldir lists the types in this fixed order; a type
# joins the module as soon as its file exists, so the list never needs reordering.
set(TANDRY_QML_TYPES
  Main
  views/HomePage
  widgets/WidgetFrame widgets/TodayWidget widgets/UpNextWidget widgets/DueSoonWidget
  widgets/ShiftWidget widgets/MiniCalendarWidget widgets/JournalWidget widgets/CountdownWidget
  widgets/PhotoWidget widgets/QuoteWidget widgets/FocusWidget
  views/JournalPage views/StylePage views/CalendarPage views/DayPanel views/TasksPage
  views/RightNowPage views/SearchPage views/SettingsPage
  panels/NavigationRail panels/SearchOverlay panels/UpdateBanner
  panels/BusyOverlay panels/PageStack
  components/Icon components/Sticker components/AppBackground components/GlassCard
  components/SegmentedControl components/ContextMenu components/StickerPicker
  components/TandryBadge components/TandryButton components/TandryCard
  components/TandryCheckBox components/TandryChip components/TandryComboBox
  components/TandryColorPicker components/TandryDatePicker components/TandryDialog
  components/TandryEmptyState components/TandryIconButton components/TandryProgressBar
  components/TandrySearchBar components/TandrySlider components/SettingsSection
  components/SettingRow components/PillChoice components/EventBlock components/AllDayChip
  components/TandrySwitch components/TandryTextArea components/TandryTextField
  components/WallpaperBlur
  components/TandryTimePicker components/TandryToast components/TandryToolTip
  dialogs/ConfirmDialog dialogs/ChoiceDialog dialogs/CategoryDialog dialogs/EventDialog
  views/MonthView views/DayView views/WeekView views/YearView views/AgendaView
  dialogs/RecurrenceDialog dialogs/TaskDialog dialogs/PresetTaskDialog dialogs/TemplateDialog
  views/RightNowPresets views/RightNowSession
  dialogs/ReminderDialog dialogs/StatusPill dialogs/PdfImportDialog dialogs/ScheduleImportDialog
  dialogs/SyllabusImportDialog
  dialogs/WelcomeDialog dialogs/FontPickerDialog
  components/InputFrame
  components/ModalFrame components/FocusPopup components/InputShield
  views/RightNowQuickAdd views/DayPanelEventRow views/DayPanelTaskRow views/DayPanelSectionHeader views/DayPanelHeading
  views/StyleThemesSection views/StyleSeasonRow
  views/SettingsAboutSection views/SettingsSchoolSection
  views/SettingsBackupsSection
  views/TasksRail views/TaskListRow views/TaskStepsPanel views/TaskBucketHeader
  components/SettingsCaption components/SettingsDivider components/SettingsImportTile
  dialogs/EditorFieldLabel dialogs/EditorSeparator dialogs/EditorSwitch dialogs/EditorSectionHeader dialogs/EditorCollapsible
  dialogs/EditorTogglePill dialogs/EditorNumberBox dialogs/EditorPopupField dialogs/EditorFieldPopup dialogs/EditorOptionRow
  dialogs/EventReminderSection dialogs/EventDetailsSection dialogs/EventTimeSection dialogs/EventRepeatSection
  dialogs/EventEditorFooter
  components/AmbientMotion
  components/PageEntrance
  components/MainActions
  components/FileChooser
)
# Types with one instance per engine.
set(TANDRY_QML_SINGLETONS components/MainActions)
# Scripts imported by relative path, not listed as qmldir entries.
set(TANDRY_QML_SCRIPTS widgets/util.js widgets/affirmations.js dialogs/ruleWords.js dialogs/eventTimes.js
  views/EventLayout.js views/focusIcons.js components/modal.js)

set(_qml_files)
set(_qml_absent)
foreach(_type IN LISTS TANDRY_QML_TYPES)
  set(_file "qml/${_type}.qml")
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_file}")
    list(APPEND _qml_files "${_file}")
  else()
    list(APPEND _qml_absent "${_file}")
  endif()
endforeach()
# A listed file not written yet is fine; one that history shows was committed and is now gone
# (deleted or renamed) would silently drop its type from the module, so it stops the build.
find_package(Git QUIET)
if(_qml_absent AND GIT_FOUND AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" log --format= --name-only -- ${_qml_absent}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    OUTPUT_VARIABLE _qml_landed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(_qml_landed)
    string(REPLACE "\n" ";" _qml_landed "${_qml_landed}")
    list(REMOVE_DUPLICATES _qml_landed)
    list(JOIN _qml_landed ", " _qml_lost)
    message(FATAL_ERROR "QML types listed in cmake/QmlModule.cmake whose committed file is "
      "missing: ${_qml_lost}. Restore the file or take the type off TANDRY_QML_TYPES.")
  endif()
endif()
foreach(_singleton IN LISTS TANDRY_QML_SINGLETONS)
  set_source_files_properties("qml/${_singleton}.qml" PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
endforeach()
foreach(_script IN LISTS TANDRY_QML_SCRIPTS)
  set(_file "qml/${_script}")
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_file}")
    list(APPEND _qml_files "${_file}")
    set_source_files_properties("${_file}" PROPERTIES QT_QML_SKIP_QMLDIR_ENTRY TRUE)
  endif()
endforeach()
# Re-run configure when a QML file is added or removed.
file(GLOB_RECURSE _qml_present CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/qml/*.qml"
  "${CMAKE_CURRENT_SOURCE_DIR}/qml/*.js")

# The module's C++ items, drawn where many QML items would cost a frame.
qt_add_library(TandryQml STATIC
  qml/components/MonthChipSource.cpp qml/components/MonthChipSource.h
  qml/components/MonthDayChips.cpp qml/components/MonthDayChips.h
  qml/components/MonthDayNumber.cpp qml/components/MonthDayNumber.h
  qml/components/RepaintArea.cpp qml/components/RepaintArea.h
)
target_include_directories(TandryQml PUBLIC ${CMAKE_SOURCE_DIR} PRIVATE ${CMAKE_SOURCE_DIR}/qml/components)
target_link_libraries(TandryQml PUBLIC TandryAppearance Qt6::Quick)
# The generated registration of those items is referenced by nothing else: without this, the
# linker would leave it out of the static archive's users and the items would not exist.
target_link_options(TandryQml INTERFACE
  "LINKER:--undefined=_Z32qml_register_types_TandryPlannerv")
qt_add_qml_module(TandryQml
  URI TandryPlanner
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qmlmodules/TandryPlanner"
  NO_PLUGIN
  TYPEINFO TandryPlanner.qmltypes
  DEPENDENCIES QtQuick
  QML_FILES ${_qml_files}
)
