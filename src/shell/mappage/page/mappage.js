// The station-search map: the stations as pins on an online map, a search
// box that filters them and a result area that reports clicks. Station
// texts only ever enter the page as text, never as markup.
(function () {
  "use strict";

  // The tile service: its address and the attribution its terms ask for.
  // The page's Content-Security-Policy lets images come from this host.
  var TILES = {
    url: "https://tile.openstreetmap.org/{z}/{x}/{y}.png",
    attribution: "&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors",
    maxZoom: 19
  };
  var OFFLINE_NOTICE = "The online map could not be loaded. The station search map needs a network connection.";
  var SEARCH_DELAY_MS = 500;
  var START_CENTRE = [54.5, -4];
  var START_ZOOM = 6;

  var state = {
    map: null,
    layers: null,
    layer: null,
    layerKind: "",
    pinCount: 0,
    stations: STATIONS,
    stationCount: null,
    filterRuns: 0,
    lastKeyTime: 0,
    lastFilterTime: 0,
    timer: null,
    noticeShown: false,
    ready: false
  };

  var customIcon = null;

  function setResult(text) {
    document.getElementById("result").textContent = text;
  }

  function showOfflineNotice() {
    if (state.noticeShown) {
      return;
    }
    state.noticeShown = true;
    var notice = document.getElementById("notice");
    notice.textContent = OFFLINE_NOTICE;
    notice.hidden = false;
  }

  function popupContent(station) {
    var box = document.createElement("div");
    var title = document.createElement("b");
    title.textContent = pinTitle(station);
    box.appendChild(title);
    box.appendChild(document.createElement("br"));
    box.appendChild(document.createTextNode(pinDescription(station)));
    return box;
  }

  // Clears the map and draws the stations that the text keeps on a new
  // layer "Stations", clustered above the threshold.
  function showStations(text) {
    var kept = filterStations(state.stations, text);
    if (state.layer) {
      state.layers.removeLayer(state.layer);
      state.map.removeLayer(state.layer);
    }
    var layer = needsClustering(kept.stations.length) ? L.markerClusterGroup() : L.layerGroup();
    state.layerKind = needsClustering(kept.stations.length) ? "cluster" : "group";
    kept.stations.forEach(function (station) {
      var marker = L.marker([station[3], station[4]], {
        title: pinTitle(station),
        alt: pinTitle(station),
        icon: kept.customIcon ? customIcon : new L.Icon.Default()
      });
      // A popup near the top pans clear of the offline notice.
      marker.bindPopup(popupContent(station), { autoPanPaddingTopLeft: [60, 70] });
      marker.on("click", function () {
        setResult(pinTitle(station) + " (" + layer.getLayerId(marker) + ")");
      });
      layer.addLayer(marker);
    });
    layer.addTo(state.map);
    state.layers.addOverlay(layer, "Stations");
    state.layer = layer;
    state.pinCount = kept.stations.length;
    state.filterRuns += 1;
    state.lastFilterTime = performance.now();
    setResult(String(kept.stations.length));
  }

  function applySearchNow() {
    if (state.timer !== null) {
      clearTimeout(state.timer);
      state.timer = null;
    }
    showStations(document.getElementById("searchbox").value);
  }

  function onSearchInput() {
    state.lastKeyTime = performance.now();
    if (state.timer !== null) {
      clearTimeout(state.timer);
    }
    state.timer = setTimeout(function () {
      state.timer = null;
      showStations(document.getElementById("searchbox").value);
    }, SEARCH_DELAY_MS);
  }

  function stationsShown() {
    showStations(document.getElementById("searchbox").value);
    state.ready = true;
  }

  function start() {
    L.Icon.Default.imagePath = "qrc:/map/leaflet/images/";
    customIcon = L.icon({
      iconUrl: "qrc:/map/pin.png",
      iconSize: [25, 41],
      iconAnchor: [12, 41],
      popupAnchor: [1, -34],
      tooltipAnchor: [16, -28],
      shadowUrl: "qrc:/map/leaflet/images/marker-shadow.png",
      shadowSize: [41, 41]
    });

    var map = L.map("map", { center: START_CENTRE, zoom: START_ZOOM });
    var tiles = L.tileLayer(TILES.url, { attribution: TILES.attribution, maxZoom: TILES.maxZoom });
    tiles.on("tileerror", showOfflineNotice);
    tiles.addTo(map);
    state.map = map;
    state.layers = L.control.layers(null, null).addTo(map);
    map.on("click", function () {
      setResult("click");
    });

    document.getElementById("searchbox").addEventListener("input", onSearchInput);
    document.getElementById("search").addEventListener("submit", function (event) {
      event.preventDefault();
      applySearchNow();
    });

    if (typeof qt !== "undefined" && qt.webChannelTransport) {
      new QWebChannel(qt.webChannelTransport, function (channel) {
        // Read once; the map does not use the value further.
        state.stationCount = channel.objects.external.stationCount;
        stationsShown();
      });
    } else {
      stationsShown();
    }
  }

  // What the program and its tests may ask of the page.
  window.MapPage = {
    isReady: function () { return state.ready; },
    stationCount: function () { return state.stationCount; },
    layerKind: function () { return state.layerKind; },
    pinCount: function () { return state.pinCount; },
    filterRuns: function () { return state.filterRuns; },
    lastKeyTime: function () { return state.lastKeyTime; },
    lastFilterTime: function () { return state.lastFilterTime; },
    noticeShown: function () { return state.noticeShown; },
    layer: function () { return state.layer; },
    map: function () { return state.map; },
    // Replaces the station list and shows it with the search box's text.
    setStations: function (stations) {
      state.stations = stations;
      applySearchNow();
    }
  };

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", start);
  } else {
    start();
  }
})();
