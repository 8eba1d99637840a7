// Links that open a map or a replay. A page opened with #map=... or #replay=... hands its
// address to the game (--open, as on the desktop), and the address loses the fragment at once,
// so that a reload asks nothing again. A link the editor makes is shown in the bar as well, for
// browsers that keep the clipboard to themselves.
(function() {
    if (/^#(map|replay)=/.test(location.hash)) {
        Module.arguments = ['--open', location.href];
        history.replaceState(null, '', location.pathname + location.search);
    }

    function showLink(link) {
        var field = document.getElementById('link');
        if (!field) {
            return;
        }
        field.value = link;
        field.hidden = false;
        field.title = link.length + ' characters: the link opens the map on any copy of this page';
    }
    window.glyphcaveShowLink = showLink;

    // The editor's frame tells its links; a page of another origin has no say here.
    window.addEventListener('message', function(event) {
        var frame = document.getElementById('editor');
        if (!frame || event.source !== frame.contentWindow || !event.data ||
            typeof event.data.glyphcaveLink !== 'string') {
            return;
        }
        showLink(event.data.glyphcaveLink);
    });
    document.addEventListener('DOMContentLoaded', function() {
        var field = document.getElementById('link');
        field.addEventListener('focus', function() { field.select(); });
    });
})();
