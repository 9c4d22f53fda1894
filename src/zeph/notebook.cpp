// The notebook: pages behind a row of tabs.
#include "zeph/engine.h"

namespace {

// Keeps the pages of a notebook and which of them is current. A click on a page and
// zeph_notebook_set_page both end in select_page, which stores the page before it emits
// "switch_page", so a handler already sees the new one. Choosing the current page again does
// nothing.
void select_page(zeph_widget* page) {
    zeph_widget* notebook = page->parent;
    zeph_ref& current = notebook->as<zeph_notebook_data>().current_page;
    if (current == page) return;
    current = page;
    zeph_redraw_pending = true;
    zeph_signal_emit(notebook, "switch_page");
}

}  // namespace

zeph_widget* zeph_notebook_new() { return zeph_widget_alloc(ZEPH_TYPE_NOTEBOOK, zeph_notebook_data{}); }

void zeph_notebook_append_page(zeph_widget* notebook, zeph_widget* child, const zeph_text& tab) {
    if (notebook->type != ZEPH_TYPE_NOTEBOOK) zeph_fatal("notebook->type==ZEPH_TYPE_NOTEBOOK");
    zeph_widget* page = zeph_own(notebook, zeph_widget_alloc(ZEPH_TYPE_PAGE));
    page->name = tab;
    zeph_make_clickable(page, select_page);
    // The first page becomes current directly, without a "switch_page" signal.
    if (!notebook->child()) notebook->as<zeph_notebook_data>().current_page = page;
    zeph_box_pack(notebook, page);
    zeph_container_add(page, child);
    zeph_widget_show(page);
}

int zeph_notebook_get_current_page(const zeph_widget* notebook) {
    return notebook->index_of(notebook->as<zeph_notebook_data>().current_page);
}

void zeph_notebook_set_page(zeph_widget* notebook, int index) {
    // An index for which child_at finds no page is ignored.
    if (zeph_widget* page = notebook->child_at(index)) select_page(page);
}
