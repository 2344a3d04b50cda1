#include "importsheets/importsheetscontroller.h"

#include "docwindow/docwindowcollaborators.h"
#include "docwindow/sfdocwindow.h"
#include "importsheets/drumautomationsheet.h"
#include "importsheets/sampleautomationsheet.h"

ImportSheetsController::ImportSheetsController(SFDocWindow& window, Environment environment)
    : w(window), m_env(std::move(environment))
{
}

void ImportSheetsController::install(Environment environment)
{
    DocWindowCollaborators::makers().importSheets =
        [environment = std::move(environment)](SFDocWindow& window) -> std::unique_ptr<ImportSheetHandlers> {
        return std::make_unique<ImportSheetsController>(window, environment);
    };
}

void ImportSheetsController::ShowSampleAutomationSheet(bool dragDropFromLibrary)
{
    SampleAutomationSheet* sheet = SampleAutomationSheet::instance(w);
    sheet->show();
    sheet->parent = &w;
    sheet->dragDropFromLibrary = dragDropFromLibrary;
}

void ImportSheetsController::ShowDrumAutomationSheet()
{
    DrumAutomationSheet* sheet = DrumAutomationSheet::instance(w);
    sheet->show();
    sheet->parent = &w;
}

void ImportSheetsController::ImportCDFile(const std::filesystem::path& /*track*/) {}
