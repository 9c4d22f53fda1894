// The widgets that only show or arrange: labels, the logo, frames, boxes and separators.
#include <utility>

#include "zeph/engine.h"

// Creates the passive widgets and changes what they show. A widget's text lives in its name, from
// which the sizing pass takes its width, and boxes and separators carry no data beyond their type.
// The setters store a value and ask for a redraw.
zeph_widget* zeph_label_new(const zeph_text& text) {
    zeph_widget* label = zeph_widget_alloc(ZEPH_TYPE_LABEL, zeph_label_data{});
    label->name = text;
    return label;
}

// The label is given to the container as its owner and shown at once. Returning the container lets
// a constructor wrap its new widget in one expression.
zeph_widget* zeph_with_label(zeph_widget* container, const zeph_text& text) {
    zeph_container_add(container, zeph_own(container, zeph_shown(zeph_label_new(text))));
    return container;
}

// Asks for a redraw even if the text is the same, unlike the setters for reverse and color.
void zeph_label_set_text(zeph_widget* label, const zeph_text& text) {
    label->name = text;
    zeph_redraw_pending = true;
}

void zeph_label_set_reverse(zeph_widget* label, bool on) {
    if (std::exchange(label->as<zeph_label_data>().reverse, on) != on) zeph_redraw_pending = true;
}

void zeph_label_set_color(zeph_widget* label, zeph_color foreground) {
    if (std::exchange(label->as<zeph_label_data>().foreground, foreground) != foreground) {
        zeph_redraw_pending = true;
    }
}

zeph_widget* zeph_logo_new() { return zeph_widget_alloc(ZEPH_TYPE_LOGO); }

zeph_widget* zeph_frame_new(const zeph_text& title) {
    zeph_widget* frame = zeph_widget_alloc(ZEPH_TYPE_FRAME, zeph_frame_data{});
    frame->name = title;
    return frame;
}

void zeph_frame_set_shadow_type(zeph_widget* frame, zeph_shadow shadow) {
    frame->as<zeph_frame_data>().shadow = shadow;
    zeph_request_redraw(frame);
}

zeph_widget* zeph_vbox_new() { return zeph_widget_alloc(ZEPH_TYPE_VBOX); }
zeph_widget* zeph_hbox_new() { return zeph_widget_alloc(ZEPH_TYPE_HBOX); }
zeph_widget* zeph_vseparator_new() { return zeph_widget_alloc(ZEPH_TYPE_VSEPARATOR); }
zeph_widget* zeph_hseparator_new() { return zeph_widget_alloc(ZEPH_TYPE_HSEPARATOR); }
