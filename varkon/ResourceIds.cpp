// The resource id variables and the four binding functions.
#include "ResourceIds.h"

#include "fonts/Font.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"
#include "resources/ResourceManager.h"

#define VARKON_DEFINE_FONT(id) Vexa::Font* id = nullptr;
#define VARKON_DEFINE_IMAGE(id) Vexa::Image* id = nullptr;
#define VARKON_DEFINE_SOUND(id) int id = 0;
VARKON_GENERAL_IDS(VARKON_DEFINE_FONT, VARKON_DEFINE_IMAGE, VARKON_DEFINE_SOUND)
VARKON_LEVEL1_IDS(VARKON_DEFINE_FONT, VARKON_DEFINE_IMAGE, VARKON_DEFINE_SOUND)
VARKON_LEVEL2_IDS(VARKON_DEFINE_FONT, VARKON_DEFINE_IMAGE, VARKON_DEFINE_SOUND)
VARKON_LEVEL3_IDS(VARKON_DEFINE_FONT, VARKON_DEFINE_IMAGE, VARKON_DEFINE_SOUND)

// Only the manager's own exception is turned into false; anything else goes on to the caller.
#define VARKON_BIND_FONT(id) id = manager->GetFont(#id);
#define VARKON_BIND_IMAGE(id) id = manager->GetImage(#id);
#define VARKON_BIND_SOUND(id) id = manager->GetSound(#id);
#define VARKON_BINDER(name, list)                                        \
    bool name(Vexa::ResourceManager* manager) {                          \
        try {                                                            \
            list(VARKON_BIND_FONT, VARKON_BIND_IMAGE, VARKON_BIND_SOUND) \
        } catch (const Vexa::ResourceManagerException&) {                \
            return false;                                                \
        }                                                                \
        return true;                                                     \
    }

VARKON_BINDER(BindGeneralResources, VARKON_GENERAL_IDS)
VARKON_BINDER(BindLevel1Resources, VARKON_LEVEL1_IDS)
VARKON_BINDER(BindLevel2Resources, VARKON_LEVEL2_IDS)
VARKON_BINDER(BindLevel3Resources, VARKON_LEVEL3_IDS)
