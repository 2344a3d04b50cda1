#pragma once
// The open dialog of the audio import: several files at once, offered by the formats the import
// reads. After the dialog, the files the import can't read are named to the user in one message;
// the others are handed out one by one, in the dialog's order.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

class VNNavClass {
public:
    // The dialog: the files chosen, in its order; none when cancelled.
    using Chooser =
        std::function<std::vector<std::filesystem::path>(QWidget* parent, const std::vector<std::string>& filters)>;

    // No chooser: a QFileDialog over `parent`.
    explicit VNNavClass(QWidget* parent, Chooser chooser = {});

    // Runs the dialog to its end; selectionCount is then the number of files the import takes
    // (0 when cancelled).
    void GetFiles();
    // The file at `index` (1-based) of the last choice; none outside 1..selectionCount.
    std::optional<std::filesystem::path> GetFileByIndex(int32_t index) const;

    int32_t selectionCount = 0;
    // The chosen files the import can't read, already named to the user.
    const std::vector<std::filesystem::path>& refused() const { return m_refused; }

    // The message naming the refused files.
    static std::string refusalMessage();
    static std::string refusalExplanation(const std::vector<std::filesystem::path>& files);

private:
    QWidget* m_parent;
    Chooser m_chooser;
    std::vector<std::filesystem::path> m_files;
    std::vector<std::filesystem::path> m_refused;
};
