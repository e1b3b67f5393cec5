#include "plugin_host/plugin_updates.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "foundation/codepage.h"
#include "foundation/gui/folder_download.h"
#include "foundation/localisation.h"
#include "foundation/ui_services.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"

namespace plugin {

namespace {

constexpr int k_cant_download_update_warning = 12;

}  // namespace

std::u16string update_list_text(const PluginUpdateInfo& updates) {
  std::u16string text;
  for (const auto& entry : updates.update_list) {
    if (!text.empty()) text += u'\n';
    text += entry.name + u" (" + entry.version + u")";
  }
  return text;
}

std::u16string PluginContainer::get_update_list_text() const { return update_list_text(updates); }

// Each update is only downloaded: no installer runs and nothing in the plug-in folder changes.
// The user installs the saved files; one message names them at the end.
void PluginContainer::update_plugins() {
  if (shell_ != nullptr) shell_->release_running_lock();
  const QString folder = update_download_folder.empty()
                             ? download_folder()
                             : QString::fromStdU16String(update_download_folder);
  QStringList saved;
  for (const auto& entry : updates.update_list) {
    try {
      Folder_Download_Request request;
      request.address = utf16_to_utf8(entry.address);
      request.folder = folder;
      request.fallback_name = QStringLiteral("plugin-update");
      request.caption = global_strings().get("update_plugin.caption") + u" " + entry.name + u" (" +
                        entry.version + u")";
      request.maximum = update_download_maximum;
      const Folder_Download result =
          download_to_folder(request, shell_ != nullptr ? shell_->plugin_dialog_owner() : nullptr);
      if (result.ok) {
        saved << QFileInfo(result.path).fileName();
      } else if (!result.broken) {
        show_warning(k_cant_download_update_warning);
      }
    } catch (...) {
      // One entry's failure never stops the next; the user hears of it like of a failed download.
      show_warning(k_cant_download_update_warning);
    }
  }
  if (shell_ != nullptr) shell_->take_running_lock();
  if (!saved.isEmpty() && shell_ != nullptr) {
    std::u16string text = global_strings().get("message.PLUGIN_UPDATES_SAVED") + u"\n" +
                          QDir::toNativeSeparators(folder).toStdU16String();
    for (const QString& name : saved) text += u"\n" + name.toStdU16String();
    shell_->show_plugin_notice(text);
  }
}

}  // namespace plugin
