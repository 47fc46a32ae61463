// The game's resource ids: one process-wide variable per id, bound group by group from the
// manifest.
#pragma once

namespace Vexa {
class Font;
class Image;
class ResourceManager;
}  // namespace Vexa

// Each list holds the ids of one group in the order its binding function looks them up.
// The id tables are kept as written: the formatter does not settle on one layout for them.
// clang-format off
#define VARKON_GENERAL_IDS(F, I, S)                                                             \
    F(FONT_ArialBlack16Bold)                                                                    \
    I(IMAGE_Vk_l) I(IMAGE_Vk_r) I(IMAGE_Background) I(IMAGE_HolyBolt) I(IMAGE_Level_Background) \
        I(IMAGE_RedBullet) I(IMAGE_pond) S(SOUND_VK2_cut) S(SOUND_VK2_die) S(SOUND_VK2_fire)    \
            S(SOUND_VK2_pond)

#define VARKON_LEVEL1_IDS(F, I, S)                                                                 \
    I(IMAGE_DP_c1)                                                                                 \
    I(IMAGE_DP_c1_l) I(IMAGE_DP_c2) I(IMAGE_DP_c2_l) I(IMAGE_DP_c3) I(IMAGE_DP_c3_l)               \
        I(IMAGE_DP_die1) I(IMAGE_DP_die1_l) I(IMAGE_DP_die2) I(IMAGE_DP_die2_l) I(IMAGE_DP_die3)   \
            I(IMAGE_DP_die3_l) I(IMAGE_DP_die4) I(IMAGE_DP_die4_l) I(IMAGE_DP_f1) I(IMAGE_DP_f1_l) \
                I(IMAGE_DP_f2) I(IMAGE_DP_f2_l) I(IMAGE_DP_f3) I(IMAGE_DP_f3_l) I(IMAGE_DP_w1) I(  \
                    IMAGE_DP_w1_l) I(IMAGE_DP_w2) I(IMAGE_DP_w2_l) I(IMAGE_DP_w3) I(IMAGE_DP_w3_l) \
                    I(IMAGE_DP_w4) I(IMAGE_DP_w4_l) I(IMAGE_Ele_c1) I(IMAGE_Ele_c1_l)              \
                        I(IMAGE_Ele_c2) I(IMAGE_Ele_c2_l) I(IMAGE_Ele_c3) I(IMAGE_Ele_c3_l)        \
                            I(IMAGE_Ele_c4) I(IMAGE_Ele_c4_l) I(IMAGE_Ele_die1)                    \
                                I(IMAGE_Ele_die1_l) I(IMAGE_Ele_die2) I(IMAGE_Ele_die2_l)          \
                                    I(IMAGE_Ele_die3) I(IMAGE_Ele_die3_l) I(IMAGE_Ele_w1)          \
                                        I(IMAGE_Ele_w1_l) I(IMAGE_Ele_w2) I(IMAGE_Ele_w2_l)        \
                                            I(IMAGE_Ele_w3) I(IMAGE_Ele_w3_l) I(IMAGE_Ele_w4)      \
                                                I(IMAGE_Ele_w4_l) I(IMAGE_PFTruck) I(IMAGE_box)    \
                                                    I(IMAGE_car1) I(IMAGE_car2) I(IMAGE_fireblob)  \
                                                        I(IMAGE_floor) I(IMAGE_van)                \
                                                            I(IMAGE_wall01) I(IMAGE_wall02)        \
                                                                S(SOUND_DP_cut) S(SOUND_DP_die)    \
                                                                    S(SOUND_DP_fire)               \
                                                                        S(SOUND_Ele_cut)           \
                                                                            S(SOUND_Ele_die)

#define VARKON_LEVEL2_IDS(F, I, S)                                                                \
    I(IMAGE_Grif_die)                                                                             \
    I(IMAGE_Grif_die_l) I(IMAGE_Grif_f1) I(IMAGE_Grif_f1_l) I(IMAGE_Grif_f2) I(IMAGE_Grif_f2_l)   \
        I(IMAGE_Grif_f3) I(IMAGE_Grif_f3_l) I(IMAGE_Grif_h1) I(IMAGE_Grif_h1_l) I(IMAGE_MLRS1)    \
            I(IMAGE_MLRS2) I(IMAGE_Rocket) I(IMAGE_RocketFlame) I(IMAGE_wall03) S(SOUND_Grif_die) \
                S(SOUND_Grif_hit)

#define VARKON_LEVEL3_IDS(F, I, S)                                                                 \
    I(IMAGE_Ke_ac1)                                                                                \
    I(IMAGE_Ke_ac1_l) I(IMAGE_Ke_ac2) I(IMAGE_Ke_ac2_l) I(IMAGE_Ke_ac3) I(IMAGE_Ke_ac3_l)          \
        I(IMAGE_Ke_c1) I(IMAGE_Ke_c1_l) I(IMAGE_Ke_c2) I(IMAGE_Ke_c2_l) I(IMAGE_Ke_die1)           \
            I(IMAGE_Ke_die1_l) I(IMAGE_Ke_die2) I(IMAGE_Ke_die2_l) I(IMAGE_Ke_die3)                \
                I(IMAGE_Ke_die3_l) I(IMAGE_Ke_w1) I(IMAGE_Ke_w1_l) I(IMAGE_Ke_w2) I(IMAGE_Ke_w2_l) \
                    I(IMAGE_Ke_w3) I(IMAGE_Ke_w3_l) I(IMAGE_Ke_w4) I(IMAGE_Ke_w4_l) I(IMAGE_Ke_w5) \
                        I(IMAGE_Ke_w5_l) I(IMAGE_box1) I(IMAGE_wall04) S(SOUND_Ke_cut)             \
                            S(SOUND_Ke_cut2) S(SOUND_Ke_die)
// clang-format on

#define VARKON_DECLARE_FONT(id) extern Vexa::Font* id;
#define VARKON_DECLARE_IMAGE(id) extern Vexa::Image* id;
#define VARKON_DECLARE_SOUND(id) extern int id;
VARKON_GENERAL_IDS(VARKON_DECLARE_FONT, VARKON_DECLARE_IMAGE, VARKON_DECLARE_SOUND)
VARKON_LEVEL1_IDS(VARKON_DECLARE_FONT, VARKON_DECLARE_IMAGE, VARKON_DECLARE_SOUND)
VARKON_LEVEL2_IDS(VARKON_DECLARE_FONT, VARKON_DECLARE_IMAGE, VARKON_DECLARE_SOUND)
VARKON_LEVEL3_IDS(VARKON_DECLARE_FONT, VARKON_DECLARE_IMAGE, VARKON_DECLARE_SOUND)
#undef VARKON_DECLARE_FONT
#undef VARKON_DECLARE_IMAGE
#undef VARKON_DECLARE_SOUND

// Look every id of the group up in order; false at the first id the manager cannot hand out
// (the ids bound before it keep their new values, the rest their old ones).
bool BindGeneralResources(Vexa::ResourceManager* manager);
bool BindLevel1Resources(Vexa::ResourceManager* manager);
bool BindLevel2Resources(Vexa::ResourceManager* manager);
bool BindLevel3Resources(Vexa::ResourceManager* manager);
