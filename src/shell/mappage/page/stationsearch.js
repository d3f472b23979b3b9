// The station-search rules as plain functions over station rows
// [number, river, location, latitude, longitude]. They touch no page element
// and no map, so that they can run on their own.

// The pin's title: "9001 - Deveron".
function pinTitle(station) {
  return String(station[0]) + " - " + String(station[1]);
}

// The pin's description: "Deveron at Avochie".
function pinDescription(station) {
  return String(station[1]) + " at " + String(station[2]);
}

// The stations a search text keeps. An empty text keeps every station, drawn
// with the default pin; any other text keeps the stations whose title
// contains it, letter case aside, drawn with the custom pin. The text is
// taken literally: no character in it has a special meaning.
function filterStations(stations, text) {
  var wanted = String(text === undefined || text === null ? "" : text);
  if (wanted === "") {
    return { stations: stations.slice(), customIcon: false };
  }
  var needle = wanted.toLowerCase();
  var kept = [];
  for (var i = 0; i < stations.length; ++i) {
    if (pinTitle(stations[i]).toLowerCase().indexOf(needle) !== -1) {
      kept.push(stations[i]);
    }
  }
  return { stations: kept, customIcon: true };
}

// More than this many pins on the layer are drawn in clusters.
var CLUSTER_THRESHOLD = 50;

function needsClustering(count) {
  return count > CLUSTER_THRESHOLD;
}
