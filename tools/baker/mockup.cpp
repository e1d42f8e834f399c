/*
 * Composes six sample screens from surfaces that are already rendered, looked up by picture name.
 * writeMockups makes one image per screen, scales its context and passes a Screen to the drawing
 * function, so the layouts use fixed 640 x 1136 coordinates at any output size. Within a layout
 * the order of calls is the stacking order: the sky covers everything and has to come first, and
 * later pictures lie over earlier ones. An unknown name does not interrupt the drawing; it is
 * noted in the Screen and makes writeMockups fail afterwards.
 */
#include "tools/baker/mockup.h"

#include "tools/baker/paint.h"
#include "tools/baker/ui_painter.h"

namespace bake {

namespace {

// Borrows the context, pictures and text painter for one screen. missing stays empty as long as
// every lookup succeeds; after several failures it holds the last name.
struct Screen {
    cairo_t* cr;
    const std::map<std::string, const Rendered*>& pictures;
    TextPainter& text;
    std::string missing;

    // Draws a picture centred on (x, y) in reference pixels, origin top left.
    void place(const std::string& name, double x, double y, double scale = 1) {
        auto it = pictures.find(name);
        if (it == pictures.end()) {
            missing = name;
            return;
        }
        const PictureEntry& s = *it->second->entry;
        cairo_save(cr);
        // The shift uses the scaled size, because it is applied before the scale. A 100 x 60
        // picture at (320, 230) with scale 0.5 starts at (295, 215).
        cairo_translate(cr, x - s.width * scale / 2, y - s.height * scale / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, it->second->surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // A block whose top left cell is at (column, floor) of a tower whose top is at y0.
    void block(const std::string& name, double col, double floor, double y0) {
        // Looked up here as well as in place, since the picture's size is needed to turn its
        // corner into a centre.
        auto it = pictures.find(name);
        if (it == pictures.end()) {
            missing = name;
            return;
        }
        const PictureEntry& s = *it->second->entry;
        // Cells are 64 wide and 70 high, and five columns from x = 160 are centred on the 640 wide
        // screen. Column 2, floor 1 with y0 = 430 puts the corner at (288, 500); the half sizes
        // added here cancel those place subtracts.
        place(name, 160 + col * 64 + s.width / 2.0, y0 + floor * 70 + s.height / 2.0);
    }
    void label(const std::string& words, double x, double y, double w, double h, double size) {
        TextStyle st;
        st.fill = kUiInk;
        st.size = size;
        text.draw(cr, "en", words, x, y, w, h, st);
    }
};

// Paints the whole surface with a vertical gradient, so anything drawn earlier is lost. Two equal
// colours give a flat sky.
void sky(cairo_t* cr, const char* top, const char* bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1136);
    Color a = Color::hex(top), b = Color::hex(bottom);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context keeps its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(g);
}

void playScreen(Screen& s) {
    sky(s.cr, "#61BAFF", "#61BAFF");
    s.place("main_cloud_1", 130, 260);
    s.place("main_cloud_2", 520, 520);
    s.place("main_cloud_1", 90, 900, 0.9);
    const double y0 = 430;
    const int skin = 1;
    // Builds a block name from shape and variant: b(2, 3) gives main_block_1_2_3.
    auto b = [&](int shape, int variant) {
        return "main_block_" + std::to_string(skin) + "_" + std::to_string(shape) + "_" +
               std::to_string(variant);
    };
    s.block(b(2, 2), 0, 0, y0);
    s.block(b(1, 1), 2, 0, y0);
    s.block(b(2, 3), 3, 0, y0);
    s.block(b(6, 4), 0, 1, y0);
    s.block(b(3, 1), 2, 1, y0);
    s.block(b(1, 3), 1, 2, y0);
    s.block("main_block_coin", 2, 2, y0);
    s.block(b(2, 2), 3, 2, y0);
    s.block(b(17, 1), 0, 3, y0);
    s.block(b(1, 4), 1, 3, y0);
    s.block(b(2, 3), 3, 3, y0);
    s.block(b(5, 2), 0, 5, y0);
    s.block(b(16, 3), 0, 6, y0);
    s.block(b(18, 1), 2, 7, y0);
    s.block(b(19, 4), 3, 7, y0);
    s.block(b(18, 1), 4, 7, y0);
    s.block(b(13, 2), 2, 6, y0);
    s.block(b(21, 1), 0, 8, y0);
    s.block(b(20, 3), 2, 8, y0);
    s.block(b(22, 2), 3, 8, y0);
    // Drawn after the tower and centred 32 above its top edge, so it follows y0 if the tower is
    // moved.
    s.place("main_player_1", 320, y0 - 32);
    s.place("main_block_effect_2", 450, y0 + 110, 0.8);
    s.place("btn_pause", 62, 70, 0.8);
    s.place("hud_score", 320, 70);
    // The box runs from 220 to 420 and from 40 to 100, so its middle is (320, 70), the centre of
    // hud_score.
    s.label("125", 220, 40, 200, 60, 44);
    s.place("hud_coin", 540, 70);
    s.place("icon_coin", 470, 68);
    s.label("12", 490, 44, 120, 52, 34);
    s.place("tutorial_hand", 400, y0 + 150);
}

void titleScreen(Screen& s) {
    sky(s.cr, "#8FD3FF", "#61BAFF");
    s.place("main_cloud_1", 520, 130, 0.8);
    s.place("main_cloud_2", 110, 430);
    s.place("main_cloud_2", 560, 700, 0.7);
    s.place("title_logo_en", 320, 230);
    // The two blocks are 70 apart, one floor height, so they stack as in the tower.
    s.place("main_block_2_3_2", 320, 650);
    s.place("main_block_2_5_1", 320, 720);
    s.place("gacha_player_1", 320, 520);
    s.place("btn_start_en", 320, 850);
    const char* row[] = {"btn_gacha", "btn_collection", "btn_ranking", "btn_share"};
    // Centres fall at 110, 250, 390 and 530, symmetric about x = 320. The badge below is set 38
    // right of and 45 above the first one, so it has to move along with the row.
    for (int i = 0; i < 4; ++i) s.place(row[i], 110 + i * 140, 990);
    s.place("badge_noti", 148, 945);
    s.place("btn_sound_on", 62, 1080, 0.7);
    s.place("btn_help", 578, 1080, 0.7);
    s.place("hud_coin", 520, 50);
    s.place("icon_coin", 450, 48);
    s.label("250", 470, 24, 120, 52, 34);
}

void resultScreen(Screen& s) {
    sky(s.cr, "#EA872A", "#F6B26B");
    s.place("main_cloud_3", 120, 150);
    s.place("main_cloud_4", 540, 330);
    s.place("ending_text_missionclear_en", 320, 150);
    // The panel comes before the score, badges and character so that they lie on top of it.
    s.place("panel_result", 320, 520);
    s.place("main_text_mission_en", 320, 300, 0.8);
    s.label("Lv 7", 220, 330, 200, 60, 40);
    s.place("result_text_score_en", 320, 420);
    s.label("385", 200, 440, 240, 90, 80);
    s.place("badge_newrecord_en", 470, 390, 0.8);
    s.place("badge_newchar_en", 200, 640, 0.8);
    s.place("main_player_49", 330, 640, 1.3);
    s.place("hud_coin", 320, 720);
    s.place("icon_coin", 250, 718);
    s.label("+24", 270, 694, 120, 52, 34);
    s.place("btn_home", 150, 880);
    s.place("btn_retry", 320, 880);
    s.place("btn_next", 490, 880);
    s.place("btn_gacha", 230, 1020, 0.8);
    s.place("btn_collection", 410, 1020, 0.8);
}

void gachaScreen(Screen& s) {
    sky(s.cr, "#FFD9E6", "#FFB3C9");
    s.place("main_cloud_2", 520, 120, 0.8);
    s.place("gacha_body_1", 320, 480);
    s.place("gacha_handle", 320, 562);
    s.place("gacha_outlet", 320, 668);
    s.place("gacha_tap", 320, 790);
    s.place("btn_back", 70, 1070, 0.8);
    s.place("hud_coin", 520, 50);
    s.place("icon_coin", 450, 48);
    s.label("150", 470, 24, 120, 52, 34);
    // The result pop-up over a dimmed screen.
    cairo_save(s.cr);
    // Half opaque, so the machine still shows through. Its place in the order matters: earlier it
    // would dim nothing, later it would darken the pop-up too.
    cairo_set_source_rgba(s.cr, 0.1, 0.06, 0.12, 0.5);
    cairo_rectangle(s.cr, 0, 0, 640, 1136);
    cairo_fill(s.cr);
    cairo_restore(s.cr);
    s.place("gacha_result_frame", 320, 560);
    // Placed before the character so that it stays behind it.
    s.place("gacha_glow", 320, 500);
    s.place("gacha_player_40", 320, 490);
    s.place("gacha_hit_2", 250, 680);
    s.place("gacha_hit_bottom", 390, 690);
    s.place("gacha_new", 440, 360);
    s.place("btn_close", 540, 310);
}

void collectionScreen(Screen& s) {
    sky(s.cr, "#9EE6D2", "#61BAFF");
    s.place("tab_character_on_en", 210, 120);
    s.place("tab_skin_en", 430, 120);
    s.place("popup_frame_tall", 320, 500);
    for (int i = 0; i < 12; ++i) {
        // Three cells per row: i = 7 is column 1, row 2, centred at (320, 560).
        double x = 140 + (i % 3) * 180, y = 280 + (i / 3) * 140;
        int id = i + 1;
        // Every fourth cell is shown as not owned: i = 3, 7 and 11. Both states thus appear, and
        // main_player_4, 8 and 12 are not needed here.
        bool owned = i % 4 != 3;
        s.place(owned ? "collection_cell" : "collection_frame", x, y);
        s.place(owned ? "main_player_" + std::to_string(id) : "collection_blank", x, y - 2,
                owned ? 1.3 : 0.9);
        if (i == 0) s.place("collection_selected", x, y);
    }
    s.place("stage1_set", 200, 930, 0.8);
    s.place("stage3_blank", 440, 930, 0.8);
    s.place("collection_price", 440, 1020);
    s.place("btn_back", 70, 1070, 0.8);
}

void characterLineup(Screen& s) {
    sky(s.cr, "#FFF6E3", "#FFF6E3");
    for (int id = 1; id <= 63; ++id) {
        // Ids start at 1 and fill rows of nine, so 63 gives column 8, row 6, centred at (600,
        // 546). The player and blocks below start under that last row.
        int col = (id - 1) % 9, row = (id - 1) / 9;
        s.place("gacha_player_" + std::to_string(id), 40 + col * 70, 90 + row * 76, 0.34);
    }
    s.place("main_player_1", 320, 643);
    // Shows shape 5 once per skin, each with a different variant: skins 1 to 4 take variants 2, 3,
    // 4 and 1.
    for (int skin = 1; skin <= 4; ++skin)
        s.place("main_block_" + std::to_string(skin) + "_5_" + std::to_string(skin % 4 + 1), 320,
                710 + (skin - 1) * 80);
}

}  // namespace

// Stops at the first screen that fails; images written before it stay in dir.
bool writeMockups(const std::filesystem::path& dir, double scale,
                  const std::map<std::string, const Rendered*>& pictures, TextPainter& text,
                  std::string& error) {
    // A new screen needs its function and file name added here to be drawn.
    const std::pair<const char*, void (*)(Screen&)> screens[] = {{"play.png", playScreen},
                                                                 {"title.png", titleScreen},
                                                                 {"result.png", resultScreen},
                                                                 {"gacha.png", gachaScreen},
                                                                 {"collection.png", collectionScreen},
                                                                 {"characters.png", characterLineup}};
    for (auto [file, draw] : screens) {
        // The size is truncated to whole pixels: scale 0.5 gives 320 x 568. The format has no
        // alpha, as each screen paints its full background.
        cairo_surface_t* surface = cairo_image_surface_create(
            CAIRO_FORMAT_RGB24, static_cast<int>(640 * scale), static_cast<int>(1136 * scale));
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        Screen s{cr, pictures, text, {}};
        draw(s);
        cairo_destroy(cr);
        // An incomplete screen is not written, because the missing check comes before writePng.
        bool ok = s.missing.empty() && writePng(surface, dir / file, error);
        if (!s.missing.empty()) error = "the mock-up needs the picture '" + s.missing + "'";
        cairo_surface_destroy(surface);
        if (!ok) return false;
    }
    return true;
}

}  // namespace bake
