import QtQuick
import QtTest

// Every window at its size with the default font: each text lies inside the window, no two texts
// overlap, a label overlaps no box or button, and the text of a box or button fits inside it.
WindowTestCase {
    name: "Layout"

    function test_tidy_data() {
        return ["SettingsWindow", "GameProbabilityWindow", "OffsetsWindow", "HeroManagerWindow", "ShortcutsWindow", "JokeManagerWindow"].map(name => ({
                        "tag": name,
                        "window": name
                    }));
    }

    // Boxes, buttons, check boxes and radio buttons.
    function isControl(item) {
        return (item.border !== undefined && item.border.width > 0) || item.checkable !== undefined;
    }

    function isText(item) {
        return item.contentWidth !== undefined && typeof item.text === "string" && item.text !== "";
    }

    // The rectangle of an item in window coordinates, for a text the part its letters cover.
    function area(item) {
        const p = item.mapToItem(shown.contentItem, 0, 0);
        if (!isText(item))
            return Qt.rect(p.x, p.y, item.width, item.height);
        const w = Math.min(item.contentWidth, item.width > 0 ? item.width : item.contentWidth);
        const left = item.horizontalAlignment === Text.AlignHCenter ? (item.width - w) / 2 : item.horizontalAlignment === Text.AlignRight ? item.width - w : 0;
        return Qt.rect(p.x + left, p.y, w, item.contentHeight);
    }

    function overlap(a, b) {
        return a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 && a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;
    }

    function inside(inner, outer) {
        return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 && inner.x + inner.width <= outer.x + outer.width + 0.5 && inner.y + inner.height <= outer.y + outer.height + 0.5;
    }

    function collect(item, control, texts, controls) {
        if (!item.visible)
            return;
        if (isControl(item)) {
            controls.push(item);
            control = item;
        }
        if (isText(item))
            texts.push({
                    "item": item,
                    "control": control
                });
        for (let i = 0; i < item.children.length; ++i)
            collect(item.children[i], control, texts, controls);
    }

    function describe(item) {
        return (item.objectName || "") + " \"" + (item.text || "") + "\"";
    }

    function test_tidy(data) {
        appController.jodText = "Why did the scarecrow win an award? Because\n he was outstanding in his field, and everybody\n knew it.";
        appController.qodText = "The only thing we have to fear is fear itself, and perhaps the long quotations that do not fit a small window at all.";
        appController.qodAuthor = "Franklin D. Roosevelt";
        windowName = data.window;
        openWindow();
        wait(50);
        const texts = [];
        const controls = [];
        collect(shown.contentItem, null, texts, controls);
        verify(texts.length > 0);
        const page = Qt.rect(0, 0, shown.width, shown.height);
        for (let i = 0; i < texts.length; ++i) {
            const t = texts[i];
            const a = area(t.item);
            verify(inside(a, page), describe(t.item) + " inside the window");
            if (t.control)
                verify(inside(a, area(t.control)), describe(t.item) + " fits its box or button");
            for (let j = i + 1; j < texts.length; ++j) {
                const u = texts[j];
                if (u.control === t.control && t.control)
                    continue;
                verify(!overlap(a, area(u.item)), describe(t.item) + " clear of " + describe(u.item));
            }
            if (!t.control) {
                for (const c of controls)
                    verify(!overlap(a, area(c)), describe(t.item) + " clear of " + describe(c));
            }
        }
    }
}
