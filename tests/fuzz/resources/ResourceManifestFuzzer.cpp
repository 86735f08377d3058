// The resource manifest reader on any bytes: a manager without an application parses the
// input as its manifest, then every group and record it made is counted and looked up.

#include "framework/resources/manager/ResourceManager.h"
#include "tests/fuzz/support/ServedFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Nothing is loaded, so every lookup by id must fail with the manager's exception.
void LookUpRecords(Zest::ResourceManager& manager, const Zest::ResourceManager::ResMap& records)
{
    for (const auto& entry : records) {
        const Zest::ResourceManager::BaseRes& record = *entry.second;
        try {
            if (record.mType == Zest::ResourceManager::RES_IMAGE)
                manager.GetImageOrThrow(record.mId);
            else if (record.mType == Zest::ResourceManager::RES_SOUND)
                manager.GetSoundIdOrThrow(record.mId);
            else
                manager.GetFontOrThrow(record.mId);
        } catch (const Zest::ResourceManagerException&) {
        }
        manager.FindLoadedFont(record.mId);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ServeFile("resources.xml", data, size);
    Zest::ResourceManager manager(nullptr);
    manager.ParseResourcesFile("resources.xml");
    manager.GetNumResources("");
    for (const auto& group : manager.mGroups) {
        manager.GetNumImages(group.first);
        manager.GetNumSounds(group.first);
        manager.GetNumFonts(group.first);
        for (const Zest::ResourceManager::BaseRes* record : group.second)
            manager.GetNumResources(record->mResGroup);
    }
    LookUpRecords(manager, manager.mImages);
    LookUpRecords(manager, manager.mSounds);
    LookUpRecords(manager, manager.mFonts);
    for (const auto& group : manager.mGroups)
        manager.DeleteResources(group.first);
    return 0;
}
